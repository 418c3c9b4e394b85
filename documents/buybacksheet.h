#pragma once
// The printed buy-back contract 買取契約書 ("車両売買契約書"): one A4
// landscape sheet, the contract's data in ruled boxes on the left half and
// the eleven articles on the right. It prints what the screen shows at that
// moment, saved or not; the seller fills in his own boxes by hand.
//
//   BuyBackSheet sheet;
//   sheet.show(screen, output);   // the preview, or the boxes that stop it
#include "common/boxmodel.h"
#include "platform/report/sheet.h"
#include "platform/report/sheetoutput.h"

namespace documents {

const platform::report::SheetDesign& buyBackSheet();

class BuyBackSheet {
 public:
  // The sheet filled from the screen's boxes; every run starts from the design.
  platform::report::SheetRun run(const common::BoxModel& screen, const platform::report::SettingsReader& setting);
  // Runs the sheet with the settings table and shows the preview. A page
  // set-up value that does not read shows the warning and no preview; a
  // printer the machine lacks shows "プリンター設定不良 " and no preview.
  void show(const common::BoxModel& screen, platform::report::SheetOutput& output);
};

}  // namespace documents
