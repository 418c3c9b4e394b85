#include "common/sheetpreview.h"

#include "common/procerror.h"
#include "platform/msgbox.h"
#include "platform/report/output.h"

namespace common {

void previewSheet(const std::function<platform::report::SheetRun()>& run, platform::report::SheetOutput& output,
                  BadPageSetUp onBadSetUp) {
  try {
    const platform::report::SheetRun sheet = run();
    if (onBadSetUp == BadPageSetUp::Refused && !sheet.badSettings.isEmpty()) {
      platform::report::warnAboutBadSettings(sheet);  // the sheet is closed, as a failed start closes it
      return;
    }
    if (!platform::report::printerAvailable(sheet.model.setup.printerName)) {
      platform::msgBox(QStringLiteral("プリンター設定不良 "));
      return;
    }
    output.preview(sheet.model);
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("ActiveReport_ReportStart"), e);
  }
}

}  // namespace common
