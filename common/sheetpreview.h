#pragma once
// The preview of a sheet that a screen or list prints, with the boxes every
// such print shows when it cannot: a printer the machine lacks says
// "プリンター設定不良 " and nothing is shown; a failure while the sheet is
// made shows the "ActiveReport_ReportStart" box.
//
//   common::previewSheet([&] { return report.run(rows, setting); }, output);
#include <functional>
#include <optional>

#include "platform/report/sheet.h"
#include "platform/report/sheetoutput.h"

namespace common {

enum class BadPageSetUp {
  Replaced,  // setup's values stand in, without a word
  Warned,    // setup's values stand in, after the layer's warning
  Refused,   // the layer's warning, and no preview
};

// One print's run of its sheet, told as one key (common::ToldFailures): a
// failure of the whole database that a step tells (another program holding
// the database) is the print's one box and ends it; the steps after it
// neither read nor tell. A failure the run throws shows the
// "ActiveReport_ReportStart" box. Nothing when the print ended so: nothing
// of it is to go out.
std::optional<platform::report::SheetRun> runSheetForPrint(const std::function<platform::report::SheetRun()>& run);

// The sheet ready to go out, or nothing once the box of what stops it has
// been shown (the same checks as the preview's).
std::optional<platform::report::PageModel> readySheet(const std::function<platform::report::SheetRun()>& run,
                                                      BadPageSetUp onBadSetUp = BadPageSetUp::Replaced);

void previewSheet(const std::function<platform::report::SheetRun()>& run, platform::report::SheetOutput& output,
                  BadPageSetUp onBadSetUp = BadPageSetUp::Replaced);

}  // namespace common
