/*
 * Holds the descriptions of the estimate and sale screens, each built once on first call and
 * returned by reference for the program's life. They differ in the work tables, the amount
 * variant, the trade-in byte limit, where the focus leaves the trade-in, the Text12 boxes and the
 * three start switches.
 */
#include "slips/slipscreenkind.h"

namespace slips {

const SlipScreenKind& estimateKind() {
  static const SlipScreenKind kind{
      .slipKind = SlipKind::Estimate,
      .programKey = QStringLiteral("estimate"),
      .title = QStringLiteral("車両見積処理"),
      .workTable = QStringLiteral("mit_tmp"),
      .workLines1 = QStringLiteral("mit_t_op1"),
      .workLines2 = QStringLiteral("mit_t_op2"),
      .amounts = variant::Estimate,
      .tradeInYearBytes = 28,
      .afterTradeIn = QStringLiteral("Combo2"),
      .text12Boxes = {5, 6},
      .checkBoxes = true,
      .weightTaxLedger = true,
      .marksSystemNo1 = true,
  };
  return kind;
}

const SlipScreenKind& saleKind() {
  // Unlike the estimate, the sale leaves the trade-in into Text11(1) and runs through Text12(1) to
  // Text12(7).
  static const SlipScreenKind kind{
      .slipKind = SlipKind::Sale,
      .programKey = QStringLiteral("salesorder"),
      .title = QStringLiteral("車両販売処理"),
      .workTable = QStringLiteral("tyu_tmp"),
      .workLines1 = QStringLiteral("tyu_t_op1"),
      .workLines2 = QStringLiteral("tyu_t_op2"),
      .amounts = variant::Sale,
      .tradeInYearBytes = 12,
      .afterTradeIn = QStringLiteral("Text11(1)"),
      .text12Boxes = {1, 2, 3, 4, 5, 6, 7},
      .checkBoxes = false,
      .weightTaxLedger = false,
      .marksSystemNo1 = false,
  };
  return kind;
}

}  // namespace slips
