#pragma once
// Where the slip screens (estimate, sale, new car) differ in their boxes:
// the program, the work tables, the amount variant, the byte limits and the
// way the focus leaves the trade-in section. Everything else of a slip screen
// is the same code for all of them.
#include <QString>
#include <QStringList>

#include "slips/slipfamily.h"
#include "slips/slipvariant.h"

namespace slips {

struct SlipScreenKind {
  SlipKind slipKind = SlipKind::Estimate;
  QString programKey;      // "estimate"
  QString title;           // caption of the window and of Label1
  QString workTable;       // the one-row work record table
  QString workLines1;      // accessory lines
  QString workLines2;      // special-equipment lines
  SlipVariant amounts;
  // Byte limit of the trade-in's first registration and appraisal number.
  int tradeInYearBytes = 28;
  // Where Down and Enter go from the trade-in's recycling deposit.
  QString afterTradeIn;
  // The boxes of Text12, in the order the focus runs through them.
  QList<int> text12Boxes;
  // The required-documents and payment check boxes Check1(1..9).
  bool checkBoxes = true;
  // The weight-tax ledger is appended to Combo3's list at start.
  bool weightTaxLedger = true;
  // The start marks ini System_System_no1 "-99" (an update of a present row).
  bool marksSystemNo1 = true;
};

const SlipScreenKind& estimateKind();
const SlipScreenKind& saleKind();

}  // namespace slips
