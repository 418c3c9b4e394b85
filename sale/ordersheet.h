#pragma once
// The order sheet of a sale (PrintB_Click, also F4): the print lines of the
// two option lists, the guarantor warning, then the sheet 注文 in the modal
// preview, from which the user prints. The sheet reads a snapshot taken when
// the print starts (the work row, the print lines and the screen values it
// needs) and writes nothing.
//
//   // the screen has written its work row (Writ_p)
//   platform::report::DesktopSheetOutput output(window);
//   slips::printOrderSheet(slips::orderSheetScreenOf(record, discountCaption), output);
#include <QString>
#include <QStringList>

#include "platform/report/sheetoutput.h"
#include "platform/db.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagesetup.h"
#include "platform/report/rows.h"
#include "platform/report/sheet.h"
#include "slips/printlines.h"
#include "slips/slipworkrecord.h"

namespace slips {

// What the sheet reads of the sale screen beyond the work row.
struct OrderSheetScreen {
  QString discountCaption = {};  // Label12
  QString taxRate = {};          // Label65 as shown ("0": a tax-free slip)
  QString guarantee = {};        // Text12(7), maximum guarantee amount in 10,000 yen
  bool warrantyGiven = false;  // Option1
  bool warrantyNone = false;   // Option2
  int noteIssuer = 0;          // Option3 1, Option4 2, Option5 3; 0 none
  QString maintenance = {};         // Combo1
  QString insurance = {};           // Combo2
  QString payment = {};             // Combo4
};

// The screen's values as the work record holds them after Writ_p.
OrderSheetScreen orderSheetScreenOf(const SlipWorkRecord& record, const QString& discountCaption);

struct OrderSheetInput {
  platform::report::ReportRows slip;  // the work row
  PrintLines lines;
  OrderSheetScreen screen;
  platform::report::SettingsReader setting;
};

// The work row and the print lines of the sale's work tables, with the
// sale's rules (amounts as stored). Throws platform::DbError.
OrderSheetInput prepareOrderSheet(platform::Database& db, const platform::report::SettingsReader& setting,
                                  OrderSheetScreen screen);

// The page model, and the Tuumon_ keys that did not read (setup's values
// stood in).
using OrderSheetRun = platform::report::SheetRun;

OrderSheetRun runOrderSheet(const OrderSheetInput& input);

// The warning before the sheet: no maximum guarantee amount while the
// setting System_Rentai is not exactly "1".
bool guarantorWarningDue(const OrderSheetScreen& screen, const platform::report::SettingsReader& setting);

// The print key once the screen has written its work row: the left-off
// notice when option lines do not fit, the guarantor warning, then the
// preview. Failures show their box and the screen goes on. False when no
// sheet was shown.
bool printOrderSheet(const OrderSheetScreen& screen, platform::report::SheetOutput& output);

}  // namespace slips
