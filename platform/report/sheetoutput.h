#pragma once
// Where a sheet goes: a modal preview (from which the user prints), the
// printer, and the printer dialog before a print. A printer picked in the
// dialog serves this print only; the desktop's default printer never changes.
// Screens hold a SheetOutput so that tests can record what would print.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/report/output.h"
#include "platform/report/pagemodel.h"

class QPrinter;

namespace platform::report {

class SheetOutput {
 public:
  virtual ~SheetOutput() = default;
  // The printer dialog; false when the user cancelled it.
  virtual bool choosePrinter() = 0;
  // Shows the sheet modally; returns when the window closes.
  virtual void preview(const PageModel& model) = 0;
  // Prints the sheet without asking.
  virtual PrintOutcome print(const PageModel& model) = 0;
  // The print is over (done, cancelled or failed): a printer picked for it
  // is forgotten.
  virtual void endPrint() {}
};

class DesktopSheetOutput : public SheetOutput {
 public:
  // The printer dialog: the user's pick into the printer; false when cancelled.
  using PrinterDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
  explicit DesktopSheetOutput(QWidget* parent = nullptr, PrinterDialog dialog = {},
                              PrintSystemPrinters printers = desktopPrinters());
  ~DesktopSheetOutput() override;

  bool choosePrinter() override;
  void preview(const PageModel& model) override;
  PrintOutcome print(const PageModel& model) override;
  void endPrint() override;

 private:
  QPointer<QWidget> parent_;
  PrinterDialog dialog_;
  PrintSystemPrinters printers_;
  std::unique_ptr<QPrinter> picked_;  // the printer chosen for this print
  bool clerkChose_ = false;  // another printer than the one offered, or a file
  PrintChoices choices_;  // what the clerk changed in the dialog for this print
  PageModel intoFile_;  // the pages of this print so far, when it prints into a file
};

}  // namespace platform::report
