#pragma once
// The one list screen: a list description says what a list shows (the
// table, the filter with its bound values, the columns with their headings,
// widths and display forms, the order and the index that serves it), and
// ListScreen reads it a page at a time into the grid's one copy of the rows.
// Pick windows and list programs are descriptions on it.
//
//   ListDescription stock{
//       .from = "zaiko", .where = "delfr = 0 AND matches_pattern(t1_1, ?)",
//       .params = {platform::patternContaining(text)},
//       .columns = {{"date", "idate", 1000, Qt::AlignHCenter},
//                   {"hanbai", "hanbai", 1000, Qt::AlignRight, ListForm::Amount}},
//       .order = {{"idate"}, {"iden_no"}, {"rowid", .nullable = false}},
//       .routine = "Form_Setp"};
//   ListScreen list;
//   if (list.show(stock)) showListIn(grid, list);  // the grid reads on when scrolled
#include <QString>
#include <QVariant>

#include <optional>
#include <string>
#include <vector>

#include "platform/db.h"
#include "platform/forms_listgrid.h"

class QTableView;

namespace common {

// How a column's values are shown.
enum class ListForm {
  AsStored,  // texts as stored, numbers as a recordset shows them
  Amount,    // "#,##0"; Null and what is no number show 0
  Number,    // "#0"; Null and what is no number show 0
};

struct ListColumn {
  QString heading{};
  QString value{};  // SQL from code: the column or expression read
  int width = platform::forms::kStandardWidth;  // twips; 0 hides the column
  Qt::Alignment alignment = Qt::AlignLeft;
  ListForm form = ListForm::AsStored;
};

// One term of the list's order. The terms together name each row once (the
// last is unique), so that a page goes on exactly after the last row read.
struct ListKey {
  QString term{};  // SQL from code, as the index that serves the order has it
  bool descending = false;
  bool nullable = true;  // Null comes first going up, last going down
};

struct ListDescription {
  // The database read; nullptr: the main database.
  platform::Database* database = nullptr;
  QString from{};   // the table, from code; empty: an empty list
  QString where{};  // SQL from code with ? for the bound values; may be empty
  platform::Params params{};
  std::vector<ListColumn> columns{};
  // The order, read through the index on these terms (after the filter's
  // equal terms). Empty: the whole list is read at once in table order.
  std::vector<ListKey> order{};
  // The procedure named in the box when a read fails.
  QString routine{};
};

class ListScreen {
 public:
  // Enough rows to fill a window, read before it shows; then pages of more.
  static constexpr int kFirstPage = 100;
  static constexpr int kNextPage = 2000;

  // Reads the first page of the description's list. On a database error the
  // procedure box is shown, the list keeps what it held, and the answer is
  // false.
  bool show(ListDescription description);
  const platform::forms::GridData& list() const { return list_; }
  const ListDescription& description() const { return description_; }
  // Rows past those read; the next page of them added to the list (a read
  // that fails shows the box and ends the list there). When no index serves
  // the order, so that each page would sort the whole list again, the next
  // page is all the rest.
  bool hasMoreRows() const { return more_; }
  void readMoreRows();

 private:
  // The order's values of the last row read, where the next page starts.
  struct LastValue {
    enum class Kind { Null, Integer, Text, Other } kind = Kind::Null;
    qint64 integer = 0;
    std::string text;
    QVariant other;
    QVariant value() const;
  };
  void readPage(int rows);
  platform::Database& database() const;
  QString afterLastRead(platform::Params& params) const;

  ListDescription description_;
  platform::forms::GridData list_;
  std::vector<LastValue> last_;
  bool more_ = false;
  // Whether the order is read through a sort rather than an index; asked at
  // the first scroll, so that the first page costs nothing more.
  std::optional<bool> sorted_;
};

// The statement that reads a description's rows in its order: its columns
// (then, with `withOrderTerms`, the order's terms), under its filter and
// `after` (none when empty). The values bound are the description's params,
// then after's.
QString listStatement(const ListDescription& list, bool withOrderTerms, const QString& after = {});

// Shows the list in a list grid, which reads the next page when it is
// scrolled to its end.
void showListIn(QTableView* grid, ListScreen& list);

}  // namespace common
