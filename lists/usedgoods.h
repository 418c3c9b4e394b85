#pragma once
// The second-hand goods register list 古物一覧処理 without its window: the
// register's rows, all of them or those not deleted, the row to open in the
// entry window and the year to print.
#include <QDate>
#include <QString>

#include "common/listscreen.h"

namespace lists {

class UsedGoodsList {
 public:
  // The start: the mode of Kobutu_AllDel put in force and listed.
  void start();
  // Mode_Flip_p: the mode that AllDel_Fr names put in force, the switch's
  // state and caption with it, and the list read again. When the list cannot
  // be read, the switch stays in the mode of the rows it keeps.
  void Mode_Flip_p();
  // List_Open_p: the rows of the mode in force, by date taken in, then
  // register number. A failure shows the box, keeps the list and is false.
  bool List_Open_p();

  bool allRows() const { return Check1_ == 1; }  // the switch down
  int Check1() const { return Check1_; }
  const QString& caption() const { return caption_; }  // "全表示" / "限定表示"
  bool gridShown() const { return !screen_.list().rows.empty(); }
  const platform::forms::GridData& list() const { return screen_.list(); }
  common::ListScreen& screen() { return screen_; }

  // The double-click on list row `row`: true when the entry window is to
  // open on Kobutu_No. A row that does not exist shows "データ無し"; a row
  // without a register number opens nothing.
  bool openRow(int row);
  const QString& Kobutu_No() const { return Kobutu_No_; }

  // The print year: this year less `yearsBack` (0 to 5), 1 January to 31
  // December.
  struct PrintYear {
    QDate Year_Bdate, Year_Edate;
  };
  static PrintYear printYear(const QDate& today, int yearsBack);

 private:
  bool AllDel_Fr_ = false;
  int Check1_ = 0;
  QString caption_;
  QString Kobutu_No_;
  common::ListScreen screen_;
};

}  // namespace lists
