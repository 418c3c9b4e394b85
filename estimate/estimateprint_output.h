#pragma once
// Where the estimate's copies go: a modal preview (from which the user
// prints), the printer, and the printer dialog before a print. A printer
// picked in the dialog serves this print only; the desktop's default printer
// never changes.
#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/report/output.h"
#include "platform/report/pagemodel.h"

class QPrinter;

namespace slips {

class SheetOutput {
 public:
  virtual ~SheetOutput() = default;
  // The printer dialog; false when the user cancelled it.
  virtual bool choosePrinter() = 0;
  // Shows the sheet modally; returns when the window closes.
  virtual void preview(const platform::report::PageModel& model) = 0;
  // Prints the sheet without asking.
  virtual platform::report::PrintOutcome print(const platform::report::PageModel& model) = 0;
};

class DesktopSheetOutput : public SheetOutput {
 public:
  explicit DesktopSheetOutput(QWidget* parent = nullptr);
  ~DesktopSheetOutput() override;

  bool choosePrinter() override;
  void preview(const platform::report::PageModel& model) override;
  platform::report::PrintOutcome print(const platform::report::PageModel& model) override;

 private:
  QPointer<QWidget> parent_;
  std::unique_ptr<QPrinter> picked_;  // the printer chosen for this print
};

}  // namespace slips
