/*
 * Runs a multi-copy sheet's choices from the settings table to the printer. load lays the stored
 * titles and flags over the design, and the setters keep copy 1 in use and keep the dialog and
 * preview options exclusive. print first saves every choice in one write, then produce walks the
 * copies, each laid out by the caller's CopyRun after its number goes to the listener. A copy
 * whose print does not come back Printed is thrown as a PrintFailure, which stops the rest and is
 * told in one procedure box. Once the save succeeds, the output's print is ended on every way out.
 */
#include "common/printcopies.h"

#include <stdexcept>

#include "common/dbconn.h"
#include "common/ini.h"
#include "common/procerror.h"
#include "common/values.h"
#include "platform/msgbox.h"

namespace common {
namespace {

// Stored flags are compared against these exact texts: anything but "True" loads as false, and
// save writes back only these two.
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// The printer dialog cancelled: the print stops as on any failure, with the
// dialog's own number, so that the clerk sees nothing went to the printer.
constexpr int kPrinterDialogCancelled = 32755;
const QString kPrinterDialogCancelledText = QStringLiteral("キャンセルが選択されました。");

// A failure while copies are produced: its number and description.
struct PrintFailure {
  int number;
  QString description;
};

// The print's own number and description of a print that failed.
PrintFailure failureOf(platform::report::PrintOutcome outcome, const QString& printer) {
  const QString text = platform::report::printFailureText(outcome, printer);
  // The failure text is the number, a carriage return and the description. If there is no return,
  // cr is -1, so left(-1) and mid(0) both give the whole text and toInt yields 0 unless that text
  // is all digits.
  const qsizetype cr = text.indexOf(QLatin1Char('\r'));
  return {text.left(cr).toInt(), text.mid(cr + 1)};
}

}  // namespace

void PrintCopiesModel::load() {
  // The copy number is hidden only when System_Bg reads as zero.
  copyNumberShown_ = !N_chk(DBGetF(common::IniKey::System_Bg)).isZero();
  // The first title stands for the whole set: when it is empty nothing is loaded, and the designed
  // choices, option flags included, stay.
  if (DBGetF(keys_.titleKeys.at(1)).isEmpty()) return;
  for (int copy = 1; copy <= kPrintCopies; ++copy) choices_.titles[copy - 1] = DBGetF(keys_.titleKeys.at(copy));
  // Copy 1 has no used key, so it keeps the design's true.
  for (int copy = 2; copy <= kPrintCopies; ++copy) choices_.used[copy - 1] = DBGetF(keys_.usedKeys.at(copy)) == kTrue;
  // In this order, as ticking one option unticks the other.
  setPrinterDialog(DBGetF(keys_.printerDialogKey) == kTrue);
  setPreview(DBGetF(keys_.previewKey) == kTrue);
}

void PrintCopiesModel::setTitle(int copy, const QString& title) {
  // Copies outside 1..4 are ignored, and a title is cut to kTitleMaxChars: a 12-character title
  // keeps its first 9.
  if (copy >= 1 && copy <= kPrintCopies) choices_.titles[copy - 1] = title.left(kTitleMaxChars);
}

void PrintCopiesModel::setUsed(int copy, bool used) {
  // Copy 1 is excluded, so it can never be turned off.
  if (copy >= 2 && copy <= kPrintCopies) choices_.used[copy - 1] = used;
}

void PrintCopiesModel::setPrinterDialog(bool on) {
  choices_.printerDialog = on;
  if (on) choices_.preview = false;
}

void PrintCopiesModel::setPreview(bool on) {
  choices_.preview = on;
  if (on) choices_.printerDialog = false;
}

bool PrintCopiesModel::save() const {
  const auto yesNo = [](bool on) { return on ? kTrue : kFalse; };
  std::vector<IniValue> values;
  for (int copy = 1; copy <= kPrintCopies; ++copy) values.push_back({keys_.titleKeys.at(copy), choices_.titles[copy - 1]});
  for (int copy = 2; copy <= kPrintCopies; ++copy)
    values.push_back({keys_.usedKeys.at(copy), yesNo(choices_.used[copy - 1])});
  values.push_back({keys_.printerDialogKey, yesNo(choices_.printerDialog)});
  values.push_back({keys_.previewKey, yesNo(choices_.preview)});
  return writeIniValuesReported(values, IniRows::Every, kPrintCopiesProcedure);
}

bool PrintCopiesModel::print(const CopyRun& run, platform::report::SheetOutput& output) {
  // The copies print the titles stored: none prints unless all are.
  if (!save()) return false;
  // The printer picked in the dialog serves this print only.
  struct PrintEnd {
    platform::report::SheetOutput& output;
    ~PrintEnd() { output.endPrint(); }
  } end{output};
  if (choices_.printerDialog && !output.choosePrinter()) {
    showProcedureError(kPrintCopiesProcedure, kPrinterDialogCancelled, kPrinterDialogCancelledText);
    return false;
  }
  try {
    // produce either returns true or throws; the catches below turn a throw into a box and a false
    // return, so the dialog stays open.
    return produce(run, output);
  } catch (const PrintFailure& failure) {
    showProcedureError(kPrintCopiesProcedure, failure.number, failure.description);
  } catch (const std::exception& e) {
    showProcedureError(kPrintCopiesProcedure, e);
  }
  return false;
}

void PrintCopiesModel::setCopyNumber(int copy) {
  copyNumber_ = QString::number(copy);
  if (copyListener_) copyListener_(copyNumber_);
}

bool PrintCopiesModel::produce(const CopyRun& run, platform::report::SheetOutput& output) {
  int first = 1;
  // With preview on, copy 1 goes to the preview instead of the printer and the loop starts at copy
  // 2. With copies 1 and 3 in use, copy 1 is previewed and copy 3 printed.
  if (choices_.preview) {
    setCopyNumber(1);
    output.preview(run(1));
    first = 2;
  }
  for (int copy = first; copy <= kPrintCopies; ++copy)
    if (choices_.used[copy - 1]) printCopy(run, output, copy);
  // The sent message appears only when nothing was previewed.
  if (!choices_.preview)
    platform::msgBox(kPrintSentMessage, platform::mb::OkOnly | platform::mb::Information, kPrintSentTitle);
  return true;
}

void PrintCopiesModel::printCopy(const CopyRun& run, platform::report::SheetOutput& output, int copy) {
  setCopyNumber(copy);
  const platform::report::PageModel model = run(copy);
  const platform::report::PrintOutcome outcome = output.print(model);
  // Throwing here leaves the loop in produce, so later copies do not print and the sent message is
  // not shown.
  if (outcome != platform::report::PrintOutcome::Printed) throw failureOf(outcome, model.setup.printerName);
}

}  // namespace common
