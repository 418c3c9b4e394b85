#pragma once
// The preview of a sheet that a screen or list prints, with the boxes every
// such print shows when it cannot: a printer the machine lacks says
// "プリンター設定不良 " and nothing is shown; a failure while the sheet is
// made shows the "ActiveReport_ReportStart" box.
//
//   common::previewSheet([&] { return report.run(rows, setting); }, output);
#include <functional>

#include "platform/report/sheet.h"
#include "platform/report/sheetoutput.h"

namespace common {

enum class BadPageSetUp {
  Replaced,  // setup's values stand in, without a word
  Refused,   // the layer's warning, and no preview
};

void previewSheet(const std::function<platform::report::SheetRun()>& run, platform::report::SheetOutput& output,
                  BadPageSetUp onBadSetUp = BadPageSetUp::Replaced);

}  // namespace common
