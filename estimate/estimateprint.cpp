#include "estimate/estimateprint.h"

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/procerror.h"
#include "platform/msgbox.h"
#include "platform/report/pagesetup.h"

namespace slips {
namespace {

void showFailure(const QString& procedure, int number, const QString& description) {
  common::showProcedureError(procedure, number, description);
}

}  // namespace

std::optional<EstimateSheet> sheetForButton(int button) {
  if (button == kLeftButton) return EstimateSheet::TaxIncluded;
  if (button == kRightButton) return EstimateSheet::TaxSeparate;
  return std::nullopt;
}

QString leftOffMessage(int lines) {
  return QStringLiteral("付属品・特別仕様の行が用紙に入りきりません。\r\n%1 行は印刷されません。").arg(lines);
}

EstimatePrintJob EstimatePrintJob::prepare(EstimateSheet sheet) {
  EstimatePrintJob job = prepare(sheet, common::MainDb(), common::iniReaderByName());
  job.setPictureFolders(common::dbModule().PicPath, common::regGet(common::RegKey::BackupTmpPath));
  return job;
}

EstimatePrintJob EstimatePrintJob::prepare(EstimateSheet sheet, platform::Database& db,
                                           const platform::report::SettingsReader& setting) {
  platform::report::ReportRows slip = readSlipRows(db, kEstimateWorkTable);
  PrintLineRules rules;
  rules.withoutTax = sheet == EstimateSheet::TaxSeparate;
  rules.rate = slip.count() > 0 ? common::N_chk(slip.value(0, QStringLiteral("tax"))) : common::Number();
  EstimateSheetContext context;
  context.setting = setting;
  context.lines = buildPrintLines(readOptionLists(db, kEstimateOptionTables), rules);
  return EstimatePrintJob(sheet, std::move(context), std::move(slip));
}

void EstimatePrintJob::setPictureFolders(const QString& pictureFolder, const QString& stagingFolder) {
  context_.pictureFolder = pictureFolder;
  context_.stagingFolder = stagingFolder;
}

platform::report::PageModel EstimatePrintJob::run(int copy) const {
  EstimateSheetContext context = context_;
  context.copy = copy;
  SheetRun result = runEstimateSheet(sheet_, context, slip_);
  if (!warned_ && !result.badSettings.isEmpty()) {
    warned_ = true;
    platform::report::PageSetupReading reading;
    reading.badKeys = result.badSettings;
    platform::report::warnAboutBadPageSetup(reading);
  }
  return std::move(result.model);
}

std::optional<PrintLines> printEstimate(int button, SheetOutput& output, const PrintCopiesOpener& openPrintCopies) {
  const std::optional<EstimateSheet> sheet = sheetForButton(button);
  if (!sheet) return std::nullopt;
  try {
    const EstimatePrintJob job = EstimatePrintJob::prepare(*sheet);
    if (!job.hasSlip()) {
      platform::msgBox(QStringLiteral("印刷する伝票がありません。"), platform::mb::OkOnly | platform::mb::Exclamation);
      return std::nullopt;
    }
    if (const int leftOff = job.lines().leftOff(); leftOff > 0)
      platform::msgBox(leftOffMessage(leftOff), platform::mb::OkOnly | platform::mb::Exclamation);
    if (common::DBGetF(common::IniKey::Mitumori_MPrint) == QLatin1String("True")) {
      openPrintCopies(job);
    } else {
      output.preview(job.run());
    }
    return job.lines();
  } catch (const platform::DbError& e) {
    showFailure(QStringLiteral("PrintB_MouseUp"), e.number(), e.description());
  } catch (const std::exception& e) {
    showFailure(QStringLiteral("PrintB_MouseUp"), 0, QString::fromLocal8Bit(e.what()));
  }
  return std::nullopt;
}

}  // namespace slips
