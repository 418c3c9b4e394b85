#pragma once
// The option-line window op: the accessory lines (list 0) and the special-
// equipment lines (list 1) of the slip on screen, kept in the host's two
// option work tables. Every write and delete goes to the work table at
// once; 戻る hands the two totals to the host's Label71 and Label72.
#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "pickers/host.h"
#include "pickers/pickcontext.h"

namespace pickers {

class OptionLines {
 public:
  static constexpr int kMaxLines = 24;   // both lists together
  static constexpr int kNameBytes = 18;

  struct Line {
    qint64 id = 0;
    QString na;
    QString kin;  // as stored, plain
  };
  // What the window shows of one list: its boxes, the working labels and lines.
  struct List {
    QString nameBox;    // Text3
    QString amountBox;  // Text4
    QString amountOnEntry;  // what Text4 held when it was entered
    QString pickedId;   // empty: the boxes hold a new line
    QString count;
    QString total;      // plain number
    bool deleteVisible = false;
    std::vector<Line> lines;  // in the order they were added
  };

  OptionLines(const HostProfile& host, HostLabels& labels, PickContext& pick);

  // Window load.
  void open();
  const QString& slipNumber() const { return slipNumber_; }
  // The slip number, picked-line id, count and total labels (ini System_bg not 0).
  bool workingLabelsVisible() const { return workingLabels_; }

  List& list(int i) { return lists_[size_t(i)]; }
  const List& list(int i) const { return lists_[size_t(i)]; }

  // Grid click: the line into the boxes for correction. A row that does not
  // exist changes nothing.
  void pickLine(int i, int row);
  // 修理内容: the accessory or special-equipment master through tokui,
  // shown by `showLookup`. True when a line came back into the boxes; an
  // amount beyond the system's range is refused with its message.
  bool masterPick(int i, const std::function<void()>& showLookup);
  // Leaving the name box: a name over 18 bytes is cut to its first nine
  // characters with the message. True when it was cut (focus back).
  bool leaveName(int i);
  // The amount box entered ("#0") and left ("#,###"); an amount beyond the
  // range is refused with its message and the entry text comes back; true
  // when refused.
  void enterAmount(int i);
  bool leaveAmount(int i);

  enum class Outcome {
    Done,     // written or deleted: focus to the name box
    Refused,  // message shown; nothing written
    EmptyName,
    Failed,   // the database refused; its box shown, the boxes kept
  };
  // 書込: the boxes as a new line or as the correction of the picked line.
  Outcome write(int i);
  // 削除: the picked line after the question.
  Outcome remove(int i);
  // 戻る: Label71 / Label72 := the totals.
  void returnTotals();

 private:
  void reload(int i);
  void Sum_p();
  void clearBoxes(int i);
  int lineCount() const;
  bool totalInRange(int i) const;

  HostProfile host_;
  HostLabels& labels_;
  PickContext& pick_;
  QString slipNumber_;
  bool workingLabels_ = false;
  std::array<List, 2> lists_;
};

}  // namespace pickers
