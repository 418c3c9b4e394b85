/*
 * Keeps the two option lists of the slip on screen in step with their work tables. open reads both
 * lists; write and remove change one row, then reload that list and recompute both totals. Each
 * list's boxes hold either a new line (pickedId empty) or a correction of the picked line, and
 * clearBoxes turns them back into a new line after every successful change. Amount boxes switch
 * between plain and yen formatting on entry and leave, and returnTotals hands the plain totals to
 * the host labels.
 */
#include "pickers/option_lines.h"

#include "common/amountbox.h"
#include "common/bytelimit.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/ini.h"
#include "common/text.h"
#include "pickers/routines.h"
#include "platform/msgbox.h"

namespace pickers {

using common::fmt::Plain;
using platform::mb::OkOnly;

OptionLines::OptionLines(const HostProfile& host, HostLabels& labels, PickContext& pick)
    : host_(host), labels_(labels), pick_(pick) {}

void OptionLines::open() {
  // Both lists as one save left them; the reads end before the window waits.
  platform::ReadTransaction together(common::MainDb());
  slipNumber_ = labels_.Label999;
  // The working labels show only when System_Bg reads as a nonzero number.
  workingLabels_ = !common::N_chk(common::DBGetF(common::IniKey::System_Bg)).isZero();
  for (int i = 0; i < 2; ++i) {
    List& l = lists_[size_t(i)];
    l.nameBox.clear();
    // On open the amount box is left empty; after a write or delete clearBoxes sets it to "0"
    // instead.
    l.amountBox.clear();
    reload(i);
  }
  Sum_p();
}

void OptionLines::reload(int i) {
  List& l = lists_[size_t(i)];
  try {
    platform::Recordset rs =
        common::MainDb().snapshot("SELECT id, na, kin FROM " + host_.optionTable(i) + " ORDER BY id");
    l.lines.clear();
    for (; !rs.eof(); rs.moveNext())
      l.lines.push_back({rs.integer("id"), rs.text("na"), amountText(rs.value("kin"), Plain)});
  } catch (const platform::DbError& e) {
    // If the query throws before the clear, the previous lines stay. The count below is taken from
    // whatever lines remain.
    showRoutineError(QStringLiteral("Grid_p"), e);
  }
  l.count = QString::number(l.lines.size());
}

void OptionLines::Sum_p() {
  for (List& l : lists_) {
    common::Number sum;
    // Each kin is parsed again by N_chk. For example, lines of 1000 and 2500 give a plain total of
    // 3500.
    for (const Line& line : l.lines) sum += common::N_chk(line.kin);
    l.total = common::formatNumber(sum, Plain);
  }
}

int OptionLines::lineCount() const {
  common::Number n;
  for (const List& l : lists_) n += common::N_chk(l.count);
  // The two count texts are summed as numbers. A sum with no int64 value counts as 0.
  return int(n.wholeToInt64().value_or(0));
}

void OptionLines::clearBoxes(int i) {
  List& l = lists_[size_t(i)];
  l.nameBox.clear();
  l.amountBox = QStringLiteral("0");
  l.pickedId.clear();
  l.deleteVisible = false;
}

void OptionLines::pickLine(int i, int row) {
  List& l = lists_[size_t(i)];
  // A negative row or a row past the end leaves the boxes and the pick untouched.
  if (row < 0 || row >= int(l.lines.size())) return;
  const Line& line = l.lines[size_t(row)];
  l.nameBox = line.na;
  l.amountBox = boxAmount(line.kin, u"##,###,##0");
  l.pickedId = QString::number(line.id);
  l.deleteVisible = true;
}

bool OptionLines::masterPick(int i, const std::function<void()>& showLookup) {
  // The mode text tells tokui which master to list; tokui answers in Win_Ret and Win_Kin.
  pick_.Win_Mode = i == 0 ? QStringLiteral("op71") : QStringLiteral("op72");
  showLookup();
  // An empty answer, or an amount out of range, leaves the boxes as they were.
  if (pick_.Win_Ret.isEmpty() || !common::checkAmountRange(pick_.Win_Kin)) return false;
  List& l = lists_[size_t(i)];
  l.nameBox = pick_.Win_Ret;
  l.amountBox = boxAmount(pick_.Win_Kin, common::fmt::YenZero);
  return true;
}

bool OptionLines::leaveName(int i) {
  List& l = lists_[size_t(i)];
  return common::enforceByteLimit(l.nameBox, {.bytes = kNameBytes});
}

void OptionLines::enterAmount(int i) {
  List& l = lists_[size_t(i)];
  // The text on entry is kept so that leaveAmount can restore it when the new amount is refused.
  l.amountOnEntry = l.amountBox;
  l.amountBox = boxAmount(l.amountBox, Plain);
}

bool OptionLines::leaveAmount(int i) {
  List& l = lists_[size_t(i)];
  const bool inRange = common::checkAmountRange(l.amountBox);
  // An amount out of range is replaced by the text the box held on entry. An accepted amount is
  // shown in yen form.
  l.amountBox = inRange ? boxAmount(l.amountBox, common::fmt::Yen) : l.amountOnEntry;
  return !inRange;
}

// The list's total with the boxes' line written: the amount the slip takes.
bool OptionLines::totalInRange(int i) const {
  const List& l = lists_[size_t(i)];
  common::Number total = common::N_chk(l.amountBox);
  // The picked line is left out because the boxes replace it. Example: lines of 1000 (id 3) and
  // 2000 (id 4), with id 4 picked and 5000 typed, give 6000.
  for (const Line& line : l.lines)
    if (QString::number(line.id) != l.pickedId) total += common::N_chk(line.kin);
  return common::amountInRange(total);
}

OptionLines::Outcome OptionLines::write(int i) {
  List& l = lists_[size_t(i)];
  // Checked first, also when the boxes correct a picked line, so once 24 lines are stored every
  // write is refused.
  if (lineCount() >= kMaxLines) {
    platform::msgBox(QStringLiteral("最大登録数を超えます。"), OkOnly);
    return Outcome::Refused;
  }
  if (l.nameBox.isEmpty()) {
    platform::msgBox(QStringLiteral("付属品・特別仕様内容を入力してください。"), OkOnly);
    return Outcome::EmptyName;
  }
  if (!totalInRange(i)) {
    platform::msgBox(QString::fromUtf16(common::kAmountRangeMessage), OkOnly);
    return Outcome::Refused;
  }
  try {
    const QString table = host_.optionTable(i);
    platform::Recordset rs;
    if (l.pickedId.isEmpty()) {
      // The condition matches no row, so the dynaset is empty and serves only for addNew.
      rs = common::MainDb().dynaset(table, QStringLiteral("0 = 1"));
      rs.addNew();
    } else {
      // The picked id selects the one row that is edited in place.
      rs = common::MainDb().dynaset(table, QStringLiteral("id = ?"), {l.pickedId.toLongLong()});
      rs.edit();
    }
    rs.setValue("na", l.nameBox.trimmed());
    rs.setValue("kin", storedAmount(l.amountBox));
    // The slip number comes from Label999 as read at open, not as the label reads now.
    rs.setValue("den_no", slipNumber_);
    rs.update();
  } catch (const platform::DbError& e) {
    showRoutineError(QStringLiteral("Write_p"), e);
    return Outcome::Failed;
  }
  // The boxes are cleared and the list is reloaded only on success. A failure keeps the boxes for
  // another try.
  clearBoxes(i);
  reload(i);
  Sum_p();
  return Outcome::Done;
}

OptionLines::Outcome OptionLines::remove(int i) {
  List& l = lists_[size_t(i)];
  // Nothing is asked until a line has been picked into the boxes.
  if (l.pickedId.isEmpty()) {
    platform::msgBox(QStringLiteral("削除するデータを選択してください。"), OkOnly);
    return Outcome::Refused;
  }
  // Stays Refused when the answer is No; the boxes keep the picked line.
  Outcome outcome = Outcome::Refused;
  const int answer = platform::msgBox(QStringLiteral("データを削除しますか？"),
                                      platform::mb::YesNo | platform::mb::Critical, QStringLiteral("データ削除"));
  if (answer == platform::mb::Yes) {
    try {
      common::MainDb().execute("DELETE FROM " + host_.optionTable(i) + " WHERE id = ?",
                               {l.pickedId.toLongLong()});
      clearBoxes(i);
      reload(i);
      Sum_p();
      outcome = Outcome::Done;
    } catch (const platform::DbError& e) {
      showRoutineError(QStringLiteral("Del_p"), e);
      outcome = Outcome::Failed;
    }
  }
  // The delete button is hidden whatever the answer or result.
  l.deleteVisible = false;
  return outcome;
}

void OptionLines::returnTotals() {
  // List 0, the accessories, goes to Label71; list 1 goes to Label72.
  labels_.Label71 = lists_[0].total;
  labels_.Label72 = lists_[1].total;
}

}  // namespace pickers
