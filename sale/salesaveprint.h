#pragma once
// The sale's own steps on the slip window: the write-back to stock as the
// step of the engine's save, and the order sheet on the print button and F4.
//
// The sale screen owns one (SaleScreen::saveAndPrint()).
#include <memory>

#include "platform/report/sheetoutput.h"
#include "slips/slipwindow.h"

namespace slips {

class SaleSaveAndPrint {
 public:
  // `output`: where the sheet goes; the desktop's preview when none.
  explicit SaleSaveAndPrint(SlipWindow& window, platform::report::SheetOutput* output = nullptr);
  ~SaleSaveAndPrint();
  SaleSaveAndPrint(const SaleSaveAndPrint&) = delete;
  SaleSaveAndPrint& operator=(const SaleSaveAndPrint&) = delete;

  // PrintB_Click (the print button and F4): the screen into the work row,
  // then the order sheet.
  void PrintB_Click();
  // Where the sheet goes from now on (tests record it); nullptr: the desktop.
  void setOutput(platform::report::SheetOutput* output) { output_ = output; }

 private:
  platform::report::SheetOutput& output();

  SlipWindow& window_;
  platform::report::SheetOutput* output_;
  std::unique_ptr<platform::report::SheetOutput> ownOutput_;
};

}  // namespace slips
