/*
 * Reads a slip's rows and its two option lists, then lays the option lists out as numbered print
 * lines. readSlipPrint does both reads inside one read transaction. buildPrintLines passes each
 * non-empty list through one LineBuilder, which turns amounts into their printed figures and adds
 * each subtotal with blank separators chosen by the option count of both lists. announcePrint uses
 * PrintLines::leftOff to report lines past the sheet.
 */
#include "slips/printlines.h"

#include "common/format.h"
#include "platform/msgbox.h"

namespace slips {
namespace {

using common::Number;

// The amount as the line prints it: without tax rounded as "#,###" shows
// it, so the subtotal adds up the printed figures.
Number printedAmount(const Number& amount, const PrintLineRules& rules) {
  // With tax included, the stored amount prints as it is.
  if (!rules.withoutTax || amount.isZero()) return amount;
  // Going through the formatted text and reading it back makes the line's amount the figure
  // "#,###" prints: 1100 at rate 0.1 gives 1,000.
  return common::N_chk(common::formatNumber(amount / (Number(1) + rules.rate), common::fmt::Yen));
}

class LineBuilder {
 public:
  LineBuilder(const PrintLineRules& rules, int optionCount) : rules_(rules), count_(optionCount) {}

  // The lines of one list and its subtotal; `blankBefore` / `blankAfter`
  // are the most option lines in both lists that still leave room for the
  // blank line before / after the subtotal (0: never).
  Number addList(const std::vector<OptionLine>& list, const QString& caption, int blankBefore,
                 int blankAfter) {
    Number sum;
    for (const OptionLine& option : list) {
      const Number amount = printedAmount(option.amount, rules_);
      sum += amount;
      out_.push_back({option.name, amount});
    }
    // Both thresholds are checked against the option count of both lists. With 22 lines, the blank
    // before the accessory subtotal is dropped (22 > 21) but the blank after it is kept (22 <=
    // 23).
    if (count_ <= blankBefore) addBlank();
    out_.push_back({caption, sum});
    // The specials pass 0 here, so no blank follows their subtotal: a non-empty list makes count_
    // at least 1.
    if (count_ <= blankAfter) addBlank();
    return sum;
  }

  std::vector<PrintLine> finish() {
    // Blank lines are erased from the end back, and only while the output is longer than the
    // sheet. With 23 option lines there are 2 subtotals and 2 blanks, 27 lines in all; erasing the
    // blank before the specials subtotal leaves 26.
    for (int i = int(out_.size()) - 1; i >= 0 && int(out_.size()) > rules_.sheetLines; --i)
      if (out_[i].isBlank()) out_.erase(out_.begin() + i);
    return std::move(out_);
  }

 private:
  void addBlank() { out_.push_back({}); }

  const PrintLineRules& rules_;
  int count_;
  std::vector<PrintLine> out_;
};

}  // namespace

platform::report::ReportRows readSlipRows(platform::Database& db, const QString& table) {
  platform::Recordset rs = db.snapshot("SELECT * FROM " + platform::quoteName(table));
  return platform::report::rowsOf(rs);
}

OptionLists readOptionLists(platform::Database& db, const OptionTables& tables) {
  const auto read = [&db](const QString& table) {
    std::vector<OptionLine> out;
    platform::Recordset rs =
        db.snapshot("SELECT na, kin FROM " + platform::quoteName(table) + " ORDER BY id");
    for (; !rs.eof(); rs.moveNext()) out.push_back({rs.text("na"), common::N_chk(rs.value("kin"))});
    return out;
  };
  return {read(tables.accessories), read(tables.specials)};
}

SlipPrintSource readSlipPrint(platform::Database& db, const SlipTables& tables) {
  platform::ReadTransaction together(db);
  SlipPrintSource source;
  source.slip = readSlipRows(db, tables.slip);
  source.options = readOptionLists(db, {tables.op1, tables.op2});
  return source;
}

PrintLine PrintLines::line(int n) const {
  // A number outside the built lines gives a default line, which isBlank, so nothing prints there.
  if (n < 1 || n > int(lines.size())) return {};
  return lines[n - 1];
}

int PrintLines::leftOff() const {
  int count = 0;
  // Counting starts at index sheetLines, the first line past the sheet; blank lines there are not
  // counted.
  for (int i = sheetLines; i < int(lines.size()); ++i)
    if (!lines[i].isBlank()) ++count;
  return count;
}

PrintLines buildPrintLines(const OptionLists& lists, const PrintLineRules& rules) {
  const int count = int(lists.accessories.size() + lists.specials.size());
  LineBuilder builder(rules, count);
  PrintLines out;
  out.sheetLines = rules.sheetLines;
  if (!lists.accessories.empty()) {
    const Number sum = builder.addList(lists.accessories, QString::fromUtf16(kAccessorySubtotal), 21, 23);
    if (rules.withoutTax) out.accessoriesWithoutTax = sum;
  }
  if (!lists.specials.empty()) {
    const Number sum = builder.addList(lists.specials, QString::fromUtf16(kSpecialSubtotal), 23, 0);
    if (rules.withoutTax) out.specialsWithoutTax = sum;
  }
  out.lines = builder.finish();
  return out;
}

QString leftOffMessage(int lines) {
  return QStringLiteral("付属品・特別仕様の行が用紙に入りきりません。\r\n%1 行は印刷されません。").arg(lines);
}

bool announcePrint(int slipRows, const PrintLines& lines) {
  // With no slip rows the message shows and false returns before any left-off lines are checked.
  if (slipRows == 0) {
    platform::msgBox(QStringLiteral("印刷する伝票がありません。"), platform::mb::OkOnly | platform::mb::Exclamation);
    return false;
  }
  if (const int leftOff = lines.leftOff(); leftOff > 0)
    platform::msgBox(leftOffMessage(leftOff), platform::mb::OkOnly | platform::mb::Exclamation);
  return true;
}

}  // namespace slips
