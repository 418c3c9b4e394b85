#pragma once
// A run of an estimate sheet: the start step (page set-up, picture, title,
// colours) and the fill of the slip's row, over the row of the work table
// as it stood when the print began.
//
// The sheet reads the slip's row for everything the estimate screen shows:
// the discount caption is the setting System_Nebiki_Na, the automobile-tax
// name t14_7, the rate `tax`, the picture file pic_print, the warranty
// choice op1_2 (1 given, 2 none), the maintenance state com1.
#include <QString>
#include <QStringList>

#include "platform/report/pagemodel.h"
#include "platform/report/pagesetup.h"
#include "platform/report/rows.h"
#include "platform/report/sheet.h"
#include "estimate/estimateprint_layout.h"
#include "slips/printlines.h"

namespace slips {

struct EstimateSheetContext {
  platform::report::SettingsReader setting;  // the settings table
  PrintLines lines;
  int copy = 0;              // copy number 1..4 of the print dialog; 0 printed without it
  QString pictureFolder;     // the picture folder, with its trailing "/"
  QString stagingFolder;     // where a picture of an unsaved slip waits
};

using platform::report::SheetRun;

SheetRun runEstimateSheet(EstimateSheet sheet, const EstimateSheetContext& context,
                          const platform::report::ReportRows& slip);

// The maintenance state printed for a choice of the screen's list; "" for
// anything else.
QString maintenanceStateText(const QString& choice);

}  // namespace slips
