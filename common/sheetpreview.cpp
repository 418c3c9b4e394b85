#include "common/sheetpreview.h"

#include "common/procerror.h"
#include "platform/msgbox.h"
#include "platform/report/output.h"

namespace common {

std::optional<platform::report::SheetRun> runSheetForPrint(const std::function<platform::report::SheetRun()>& run) {
  const ToldFailures print;
  try {
    platform::report::SheetRun sheet = run();
    // A step that caught the failure went on without what it could not read.
    if (ToldFailures::afterDatabaseFailure()) return std::nullopt;
    return sheet;
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("ActiveReport_ReportStart"), e);  // not again for a failure told
    return std::nullopt;
  }
}

std::optional<platform::report::PageModel> readySheet(const std::function<platform::report::SheetRun()>& run,
                                                      BadPageSetUp onBadSetUp) {
  std::optional<platform::report::SheetRun> sheet = runSheetForPrint(run);
  if (!sheet) return std::nullopt;
  if (onBadSetUp != BadPageSetUp::Replaced) platform::report::warnAboutBadSettings(*sheet);
  // Refused: the sheet is closed, as a failed start closes it.
  if (onBadSetUp == BadPageSetUp::Refused && !sheet->badSettings.isEmpty()) return std::nullopt;
  if (!platform::report::printerAvailable(sheet->model.setup.printerName)) {
    platform::msgBox(QStringLiteral("プリンター設定不良 "));
    return std::nullopt;
  }
  return std::move(sheet->model);
}

void previewSheet(const std::function<platform::report::SheetRun()>& run, platform::report::SheetOutput& output,
                  BadPageSetUp onBadSetUp) {
  if (const auto model = readySheet(run, onBadSetUp)) output.preview(*model);
}

}  // namespace common
