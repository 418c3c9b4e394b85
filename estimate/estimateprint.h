#pragma once
// Printing an estimate: the print key's preparation (which sheet, the print
// lines, the option sums without tax) and the job that runs the chosen
// sheet, once per copy, over the slip as it stood when the key was pressed.
//
//   // the screen has written its work row (Writ_p)
//   platform::report::DesktopSheetOutput output(this);
//   slips::printEstimate(button, output, [&](const slips::EstimatePrintJob& job) {
//     common::PrintCopiesDialog::showFor(slips::estimateCopies(), job.copies(), output, this);
//   });
#include <QString>

#include <functional>
#include <optional>

#include "platform/db.h"
#include "platform/report/rows.h"
#include "common/printcopies.h"
#include "estimate/estimateprint_layout.h"
#include "platform/report/sheetoutput.h"
#include "estimate/estimateprint_sheet.h"
#include "slips/printlines.h"

namespace slips {

inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

// The left button prints the tax-included sheet, the right button the
// tax-separate one; any other button prints nothing.
std::optional<EstimateSheet> sheetForButton(int button);

// Where the print dialog keeps the estimate's copy choices, and its titles
// as designed.
const common::PrintCopiesKeys& estimateCopies();

class EstimatePrintJob {
 public:
  // Reads the work row and both option lists of the main database and the
  // settings (DBGetF). Throws platform::DbError when the tables cannot be read.
  static EstimatePrintJob prepare(EstimateSheet sheet);
  // The same from any database and settings reader.
  static EstimatePrintJob prepare(EstimateSheet sheet, platform::Database& db,
                                  const platform::report::SettingsReader& setting);

  EstimateSheet sheet() const { return sheet_; }
  const PrintLines& lines() const { return context_.lines; }
  int slipRows() const { return slip_.count(); }
  void setPictureFolders(const QString& pictureFolder, const QString& stagingFolder);

  // Runs the sheet for a copy of the print dialog (1..4) or, with 0, for a
  // print without it. The first run that meets settings that do not read
  // warns once.
  platform::report::PageModel run(int copy = 0) const;
  // The copies of the print dialog, run over this job.
  common::CopyRun copies() const;

 private:
  EstimatePrintJob(EstimateSheet sheet, EstimateSheetContext context, platform::report::ReportRows slip)
      : sheet_(sheet), context_(std::move(context)), slip_(std::move(slip)) {}

  EstimateSheet sheet_;
  EstimateSheetContext context_;
  platform::report::ReportRows slip_;
  mutable bool warned_ = false;
};

using PrintCopiesOpener = std::function<void(const EstimatePrintJob&)>;

// The print key (PrintB_MouseUp), once the screen has written its work row:
// prepares the job of the button's sheet, tells the user when option lines
// were left off, then opens the print dialog when Mitumori_MPrint is "True"
// or else previews the sheet. Failures show their box and the screen goes on.
// Gives the print lines the job was made with (their sums without tax are the
// screen's Label66 and Label67); nothing when no job was made.
std::optional<PrintLines> printEstimate(int button, platform::report::SheetOutput& output, const PrintCopiesOpener& openPrintCopies);

}  // namespace slips
