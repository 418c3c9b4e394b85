#include "common/sheetpreview.h"

#include "common/procerror.h"
#include "platform/msgbox.h"
#include "platform/report/output.h"

namespace common {

std::optional<platform::report::PageModel> readySheet(const std::function<platform::report::SheetRun()>& run,
                                                      BadPageSetUp onBadSetUp) {
  try {
    platform::report::SheetRun sheet = run();
    if (onBadSetUp != BadPageSetUp::Replaced) platform::report::warnAboutBadSettings(sheet);
    // Refused: the sheet is closed, as a failed start closes it.
    if (onBadSetUp == BadPageSetUp::Refused && !sheet.badSettings.isEmpty()) return std::nullopt;
    if (!platform::report::printerAvailable(sheet.model.setup.printerName)) {
      platform::msgBox(QStringLiteral("プリンター設定不良 "));
      return std::nullopt;
    }
    return std::move(sheet.model);
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("ActiveReport_ReportStart"), e);
    return std::nullopt;
  }
}

void previewSheet(const std::function<platform::report::SheetRun()>& run, platform::report::SheetOutput& output,
                  BadPageSetUp onBadSetUp) {
  if (const auto model = readySheet(run, onBadSetUp)) output.preview(*model);
}

}  // namespace common
