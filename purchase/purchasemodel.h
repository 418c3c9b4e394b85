#pragma once
// The purchase screen without widgets: every control's text as the user sees
// it (check boxes and options "1" / "0", dates "yyyy/mm/dd" or empty), which
// controls show, the screen mode, and the rules of the entry boxes: what a
// box does when it gets and loses the focus, where Enter and the arrows go,
// the cost total, the byte limits, and the copies between seller and owner.
//
// The rules are tables of the model: further areas of the screen add their
// own steps and rules (addChain, onEntry, onLeave) next to those of the
// vehicle, cost, intake and repair boxes.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "common/boxmodel.h"
#include "common/values.h"

namespace purchase {

using common::Caret;
using common::ChainKey;

struct ChainStep {
  QString box;
  QString down;     // Down and Enter; empty: the key stays with the box
  QString up;       // Up; empty: the key stays with the box
  bool enterOnly = false;  // combo boxes: Enter moves on, the arrows keep their list
  // Where the key goes when the box decides it itself (it may run a rule
  // first); empty: the key stays with the box. Takes the place of down / up.
  std::function<QString(ChainKey)> target;
};

// Screen modes.
inline constexpr int kNewRecord = 1;
inline constexpr int kStoredRecord = 5;

inline constexpr char16_t kTooLongMessage[] = u"最大文字数を超えました｡ ";
inline constexpr int kLimitBytes = 40;

class PurchaseModel : public common::BoxModel {
 public:
  PurchaseModel();

  // Texts of the controls by table name ("Text3(1)", "Label29", "Check5").
  QString text(const QString& box) const override;
  void setText(const QString& box, const QString& text) override;
  bool checked(const QString& box) const { return text(box) == QLatin1String("1"); }
  void setChecked(const QString& box, bool on) { setText(box, on ? QStringLiteral("1") : QStringLiteral("0")); }
  // Controls whose visibility the screen changes.
  bool visible(const QString& control) const;
  void setVisible(const QString& control, bool shown);

  int mode() const { return mode_; }
  void setMode(int mode) { mode_ = mode; }
  // Mode_DisP: the title in the Master_Color colour and BDel shown in
  // mode 5; the design colour and BDel hidden otherwise.
  void Mode_DisP();
  // The title's back colour, decimal BGR; kDesignTitleColour for the design colour.
  qint64 titleColour() const { return titleColour_; }
  static constexpr qint64 kDesignTitleColour = -1;

  // Entry rules.
  Caret gotFocus(const QString& box) override;
  // True when the focus goes back to the box.
  bool lostFocus(const QString& box) override;
  // Where a key sends the focus from `box`; empty: the key is not the chain's.
  QString focusTarget(const QString& box, ChainKey key) const override;
  // Whether Enter is swallowed by the box (every text box of the screen).
  void addChain(const std::vector<ChainStep>& steps);
  void onEntry(const QString& box, std::function<Caret()> rule);
  void onLeave(const QString& box, std::function<bool()> rule);

  // Cost_Sum_p: cost total, tax rate, taxable base and "0".
  void Cost_Sum_p();
  // The twelve cost items and the profit as numbers.
  common::Number costTotal() const;

  // The owner and user captions of the certificate frame copy into the
  // seller's name or address while the intake frame shows.
  void Label52_Click() { copyToSeller("Text24", "Text4(1)"); }
  void Label51_Click() { copyToSeller("Text25", "Text4(2)"); }
  void Label50_Click() { copyToSeller("Text26", "Text4(1)"); }
  void Label49_Click() { copyToSeller("Text27", "Text4(2)"); }

  // The remembered axle weights and the lookup flag of the certificate data.
  std::array<common::Number, 4>& JikuJyu() { return jikuJyu_; }
  bool Ruikata_Fr = false;

  // The names of every control whose text the model holds.
  QStringList boxes() const;

 private:
  void installRules();
  bool byteLimit(const QString& box);
  void copyToSeller(const char* from, const char* to);

  std::map<QString, QString> texts_;
  std::map<QString, bool> shown_;
  int mode_ = kNewRecord;
  qint64 titleColour_ = kDesignTitleColour;
  std::vector<ChainStep> chain_;
  std::map<QString, std::function<Caret()>> entry_;
  std::map<QString, std::function<bool()>> leave_;
  std::array<common::Number, 4> jikuJyu_{};
};

// Amount boxes: the number a box's text reads as. Full-width digits and
// separators read as their half-width forms and a trailing "円" is dropped;
// anything else that is not a number reads as 0.
common::Number amountOf(const QString& text);
// A setting's text through "#,##0": a number shows grouped, any other text
// as it stands, an empty text stays empty.
QString groupedOrAsIs(const QString& text);

QString costBox(int item);  // "Text3(item)"

}  // namespace purchase
