#pragma once
// The option section of a printed slip: the accessory lines, then the
// special-equipment lines, each list closed by its subtotal line, with
// blank separator lines while the sheet has room for them.
//
// The estimate sheets and the sale's order sheet share these rules and
// differ only in their PrintLineRules: the tax-separate estimate sheet
// prints each amount without consumption tax and keeps the sums of those
// amounts; the other sheets print the amounts as stored.
#include <QString>

#include <vector>

#include "common/values.h"
#include "platform/db.h"
#include "platform/report/rows.h"
#include "slips/slipfamily.h"

namespace slips {

// One option line of a slip's list: name and amount (tax included; Null
// reads 0).
struct OptionLine {
  QString name;
  common::Number amount;
};

struct OptionLists {
  std::vector<OptionLine> accessories;
  std::vector<OptionLine> specials;
};

// The two option work tables of a slip screen.
struct OptionTables {
  QString accessories;
  QString specials;
};
// The option work tables of a kind of slip.
inline OptionTables workOptionTables(const SlipFamily& family) { return {family.work.op1, family.work.op2}; }
inline const OptionTables kSaleOptionTables = workOptionTables(saleFamily());

// Every row of a slip table, for a sheet to run over.
platform::report::ReportRows readSlipRows(platform::Database& db, const QString& table);

// Both lists of the work tables, each in id order.
OptionLists readOptionLists(platform::Database& db, const OptionTables& tables);

// What a slip's sheet prints from the database: the slip's row and its
// option lines.
struct SlipPrintSource {
  platform::report::ReportRows slip;
  OptionLists options;
};

// The slip table and both lists of `tables` as one state of the database
// holds them: another program's save between the reads cannot put its
// lines beside the row as it was before. Throws platform::DbError.
SlipPrintSource readSlipPrint(platform::Database& db, const SlipTables& tables);

// Captions of the subtotal lines (with their leading blank).
inline constexpr char16_t kAccessorySubtotal[] = u" 付 属 品　小　計";
inline constexpr char16_t kSpecialSubtotal[] = u" 特別仕様　小　計";

inline constexpr int kSheetOptionLines = 26;

struct PrintLineRules {
  // Amounts without consumption tax: each divided by 1 + rate and rounded
  // as "#,###" shows it; a subtotal is the sum of its rounded lines.
  bool withoutTax = false;
  common::Number rate;
  int sheetLines = kSheetOptionLines;
};

struct PrintLine {
  QString text;           // option name or subtotal caption; "" on a blank line
  common::Number amount;  // 0 prints nothing
  bool isBlank() const { return text.isEmpty() && amount.isZero(); }
};

struct PrintLines {
  std::vector<PrintLine> lines;  // line 1 first; may run past the sheet
  int sheetLines = kSheetOptionLines;
  // The sums of the printed amounts without tax, 0 for a list without lines
  // and for a print with tax included.
  common::Number accessoriesWithoutTax;
  common::Number specialsWithoutTax;

  // Line n (1 for the first) as the sheet prints it; blank where none was built.
  PrintLine line(int n) const;
  // Lines with something on them that fall beyond the sheet.
  int leftOff() const;
};

// Accessories: their lines, a blank line while both lists hold 21 lines or
// fewer, the subtotal, a blank line while they hold 23 or fewer. Special
// equipment: their lines, a blank line while both hold 23 or fewer, the
// subtotal. When that runs past the sheet (23 lines in both lists), blank
// lines give way from the last one back, so the subtotal stays on the sheet.
PrintLines buildPrintLines(const OptionLists& lists, const PrintLineRules& rules);

// The notice when option lines do not fit on the sheet.
QString leftOffMessage(int lines);

// What the user is told before a slip's sheet runs: that there is no slip
// to print (false: nothing prints), or that option lines were left off.
bool announcePrint(int slipRows, const PrintLines& lines);

}  // namespace slips
