/*
 * Turns a print button into an estimate sheet, reads the work row and option lists into a print
 * job, then hands the job to the print-copies opener or previews one run of it. prepare derives
 * the print-line rules from the sheet and the slip's first row; the one-argument overload also
 * supplies the main database, the ini reader and the picture folders. run works on a copy of the
 * job's context for each copy number and warns about unreadable settings at most once per job.
 */
#include "estimate/estimateprint.h"

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/procerror.h"
#include "platform/msgbox.h"
#include "platform/report/pagesetup.h"
#include "slips/slipfamily.h"
#include "slips/slippicturefiles.h"

namespace slips {

// Any button other than 1 or 2, for example 3, gives nullopt, so printEstimate returns before
// preparing anything.
std::optional<EstimateSheet> sheetForButton(int button) {
  if (button == kLeftButton) return EstimateSheet::TaxIncluded;
  if (button == kRightButton) return EstimateSheet::TaxSeparate;
  return std::nullopt;
}

const common::PrintCopiesKeys& estimateCopies() {
  // Built on the first call and shared by every later caller; each title is paired with the used
  // flag at the same index.
  static const common::PrintCopiesKeys keys = {
      .titleKeys = common::kMitumoriTitleNa,
      .usedKeys = common::kMitumoriTitleCh,
      .printerDialogKey = common::IniKey::Mitumori_PrintDialog,
      .previewKey = common::IniKey::Mitumori_PrintPreview,
      .design = {.titles = {QStringLiteral("見　　積　　書"), QStringLiteral("見　積　書（控）"),
                            QStringLiteral("予 約 確 認 書"), QStringLiteral("商　談　メ　モ")},
                 .used = {true, true, false, false}}};
  return keys;
}

EstimatePrintJob EstimatePrintJob::prepare(EstimateSheet sheet) {
  EstimatePrintJob job = prepare(sheet, common::MainDb(), common::iniReaderByName());
  // The folders are set only by this overload; a job from the general overload keeps them empty
  // unless setPictureFolders is called.
  job.setPictureFolders(common::dbModule().PicPath, stagingFolder(estimateFamily().picture.stagingName));
  return job;
}

EstimatePrintJob EstimatePrintJob::prepare(EstimateSheet sheet, platform::Database& db,
                                           const platform::report::SettingsReader& setting) {
  SlipPrintSource source = readSlipPrint(db, estimateFamily().work);
  PrintLineRules rules;
  rules.withoutTax = sheet == EstimateSheet::TaxSeparate;
  // The rate is read from the first slip row's tax column; a slip with no rows gets a
  // default-constructed Number.
  rules.rate = source.slip.count() > 0 ? common::N_chk(source.slip.value(0, QStringLiteral("tax"))) : common::Number();
  EstimateSheetContext context;
  context.setting = setting;
  context.lines = buildPrintLines(source.options, rules);
  return EstimatePrintJob(sheet, std::move(context), std::move(source.slip));
}

void EstimatePrintJob::setPictureFolders(const QString& pictureFolder, const QString& stagingFolder) {
  context_.pictureFolder = pictureFolder;
  context_.stagingFolder = stagingFolder;
}

common::CopyRun EstimatePrintJob::copies() const {
  // The closure captures this, so the CopyRun is valid only while the job lives; printEstimate's
  // job is local, so the opener must finish with it before returning.
  return [this](int copy) { return run(copy); };
}

platform::report::PageModel EstimatePrintJob::run(int copy) const {
  // Copying the context lets each run set its own copy number while run stays const.
  EstimateSheetContext context = context_;
  context.copy = copy;
  SheetRun result = runEstimateSheet(sheet_, context, slip_);
  // warned_ is mutable so a const run can record the warning; later runs with bad settings return
  // their model silently.
  if (!warned_ && !result.badSettings.isEmpty()) {
    warned_ = true;
    platform::report::warnAboutBadSettings(result);
  }
  return std::move(result.model);
}

std::optional<PrintLines> printEstimate(int button, platform::report::SheetOutput& output, const PrintCopiesOpener& openPrintCopies) {
  const std::optional<EstimateSheet> sheet = sheetForButton(button);
  if (!sheet) return std::nullopt;
  try {
    const EstimatePrintJob job = EstimatePrintJob::prepare(*sheet);
    if (!announcePrint(job.slipRows(), job.lines())) return std::nullopt;
    // Only the exact string "True" opens the dialog; any other value previews run() with copy 0.
    if (common::DBGetF(common::IniKey::Mitumori_MPrint) == QLatin1String("True")) {
      openPrintCopies(job);
    } else {
      output.preview(job.run());
    }
    return job.lines();
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("PrintB_MouseUp"), e);
  }
  return std::nullopt;
}

}  // namespace slips
