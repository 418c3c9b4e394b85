#pragma once
// The general half of a screen's model without widgets: every control's text
// by its table name, which controls show, the screen mode with its title
// colour, and the rules of the entry boxes as tables (what a box does when it
// gets and loses the focus, the focus chain, the byte limits). A screen's
// model derives from it and adds its own rules next to these.
//
//   class StockModel : public common::BoxModelBase { ... };
//   model.onLeave("Text2", [&] { ...; return false; });
//   model.addChain({{"Text1", "Text2", ""}, {"Text2", "Text3", "Text1"}});
//   model.limitBytes("Text1(1)", {.bytes = 40});
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/boxmodel.h"
#include "common/bytelimit.h"

namespace common {

class BoxModelBase : public BoxModel {
 public:
  BoxModelBase() = default;
  BoxModelBase(const BoxModelBase&) = delete;  // numbered boxes point into the texts
  BoxModelBase& operator=(const BoxModelBase&) = delete;
  // Texts of the controls by table name ("Text3(1)", "Label29", "Check5").
  QString text(const QString& box) const override;
  void setText(const QString& box, const QString& text) override;
  // A box numbered gets its place at once; its number stays for the model's life.
  int boxNumber(const QString& box) const override;
  QString numberedText(int number) const override { return *numbered_[size_t(number)]; }
  bool checked(const QString& box) const { return text(box) == QLatin1String("1"); }
  void setChecked(const QString& box, bool on) { setText(box, on ? QStringLiteral("1") : QStringLiteral("0")); }
  // The names of every control whose text the model holds.
  QStringList boxes() const;

  // Everything the screen shows, to put back when a key's writes were undone.
  struct Shown {
    std::vector<std::pair<QString, QString>> texts;  // by box, in the order of the box names
    std::map<QString, bool> visible;
    int mode = 0;
    qint64 titleColour = 0;
  };
  Shown shown() const;
  void restoreShown(const Shown& shown);

  // Controls whose visibility the screen changes; any other shows.
  bool visible(const QString& control) const;
  void setVisible(const QString& control, bool shown);

  int mode() const { return mode_; }
  void setMode(int mode) { mode_ = mode; }
  // The title's back colour, decimal BGR; kDesignTitleColour for the design colour.
  qint64 titleColour() const { return titleColour_; }
  static constexpr qint64 kDesignTitleColour = -1;
  // The title in the Master_Color colour while `stored` (a stored record
  // shows), the design colour otherwise.
  void showTitleColour(bool stored);

  // Entry and leave rules, and the focus chain.
  Caret gotFocus(const QString& box) override;
  bool lostFocus(const QString& box) override;
  QString focusTarget(const QString& box, ChainKey key) const override;
  void addChain(const std::vector<ChainStep>& steps);
  void onEntry(const QString& box, std::function<Caret()> rule);
  // What `box` held when it was last entered, before its entry rule ran ("" when
  // it has not been entered).
  QString textOnEntry(const QString& box) const;
  // The rule returns true when the focus goes back to the box.
  void onLeave(const QString& box, std::function<bool()> rule);
  // The byte limit of a box, applied to its text (enforceByteLimit). True
  // when the focus goes back to it.
  bool limitBytes(const QString& box, const ByteLimit& limit);
  // An amount beyond the system's range is refused: the range message, and the
  // box gets back what it held on entry. True when the focus goes back to it.
  bool refuseAmountBeyondRange(const QString& box);
  // A text that is no number, in a box whose amount is stored as the number
  // it reads, is refused likewise (refuseNoNumber).
  bool refuseNoNumber(const QString& box);

 private:
  // The text of a box, made (empty) when the model has none yet.
  QString& place(const QString& box) const;

  // A box keeps its place (numbered_ and places_ point into it): nothing is erased.
  mutable std::map<QString, QString> texts_;
  // Each box's place by its name: a key reads and sets hundreds of boxes, a
  // look-up by hash compares one name instead of a path of them. The
  // standard table with Qt's unseeded string hash: QHash hashes with the
  // process's random seed, which took about 150 ns a look-up for these short
  // names here against 25-40 ns. The names come from the screens' tables,
  // never from outside, so no seed is needed against crafted names.
  struct NameHash {
    size_t operator()(const QString& name) const noexcept { return qHash(name); }
  };
  mutable std::unordered_map<QString, QString*, NameHash> places_;
  mutable std::vector<const QString*> numbered_;  // by boxNumber
  std::map<QString, bool> shown_;
  int mode_ = 0;
  qint64 titleColour_ = kDesignTitleColour;
  std::vector<ChainStep> chain_;
  std::map<QString, std::function<Caret()>> entry_;
  std::map<QString, QString> entryTexts_;  // by box, as it was last entered
  std::map<QString, std::function<bool()>> leave_;
};

}  // namespace common
