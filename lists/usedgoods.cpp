#include "lists/usedgoods.h"

#include "common/ini.h"
#include "platform/msgbox.h"

namespace lists {

using common::ListColumn;
using common::ListDescription;
using common::ListKey;

namespace {

// Column 9 shows the second line of the printed disposal party when it
// holds text, else the party the sale and the entry window keep.
const QString kDisposalParty = QStringLiteral("CASE WHEN t4_9 <> '' THEN t4_9 ELSE t6 END");

// The register number, the dates and the intake kind are wider than the
// design's 700, 1000 and 600 twips, which cut "000001", "yyyy/mm/dd" and
// "未処理" short in the grid's font; the features give up the difference.
ListDescription registerRows(bool allRows) {
  return {.from = "kobutu",
          .where = allRows ? QString() : QStringLiteral("a_del = 0"),
          .columns = {{"kden_no", "kden_no", 800, Qt::AlignHCenter},
                      {"kda", "kdate", 1350},
                      {"t1_1", "t1_1", 1600},
                      {"t4_11", "t4_11", 1800},
                      {"t4_7", "t4_7", 800, Qt::AlignHCenter},
                      {"t4_1", "t4_1", 1600},
                      {"koda", "kodate", 1350, Qt::AlignHCenter},
                      {"t4_10", "t4_10", 600, Qt::AlignHCenter},
                      {"t4_9", kDisposalParty, 1600},
                      {"a_del", "a_del", 0}},
          // Through the register's list index; the row id orders rows taken
          // in on one day under one number.
          .order = {{.term = "kdate"}, {.term = "kden_no"}, {.term = "rowid", .nullable = false}},
          .routine = QStringLiteral("Form_Setp")};
}

}  // namespace

void UsedGoodsList::start() {
  AllDel_Fr_ = common::DBGetF(common::IniKey::kobutu_AllDel) == QLatin1String("True");
  Mode_Flip_p();
}

void UsedGoodsList::Mode_Flip_p() {
  const bool shownAllDel = AllDel_Fr_;
  const int shownCheck = Check1_;
  const QString shownCaption = caption_;
  if (AllDel_Fr_) {
    Check1_ = 1;
    caption_ = QStringLiteral("全表示");
    AllDel_Fr_ = false;
  } else {
    Check1_ = 0;
    caption_ = QStringLiteral("限定表示");
    AllDel_Fr_ = true;
  }
  // A listing that fails (its box shown) keeps the rows of the mode before:
  // the switch stays in that mode, so that its caption names the rows shown.
  // At the start no rows are shown yet and the mode asked for stays.
  if (!List_Open_p() && !shownCaption.isEmpty()) {
    AllDel_Fr_ = shownAllDel;
    Check1_ = shownCheck;
    caption_ = shownCaption;
  }
}

bool UsedGoodsList::List_Open_p() { return screen_.show(registerRows(allRows())); }

bool UsedGoodsList::openRow(int row) {
  if (!screen_.list().hasRow(row)) {
    platform::msgBox(QStringLiteral("データ無し"));
    return false;
  }
  const QString number = screen_.list().text(row, "kden_no");
  if (number.isEmpty()) return false;
  Kobutu_No_ = number;
  return true;
}

UsedGoodsList::PrintYear UsedGoodsList::printYear(const QDate& today, int yearsBack) {
  const int year = today.year() - yearsBack;
  return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

}  // namespace lists
