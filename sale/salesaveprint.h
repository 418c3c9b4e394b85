#pragma once
// The sale's own steps on the slip window: the write-back to stock as the
// step of the engine's save, and the order sheet on the print button and F4.
//
//   SaleScreen screen;
//   SlipActions actions(screen);
//   SaleSaveAndPrint own(screen);  // before the start
//   if (!screen.start()) return 1;
#include <memory>

#include "estimate/estimateprint_output.h"
#include "slips/slipwindow.h"

namespace slips {

class SaleSaveAndPrint {
 public:
  // `output`: where the sheet goes; the desktop's preview when none.
  explicit SaleSaveAndPrint(SlipWindow& window, SheetOutput* output = nullptr);
  ~SaleSaveAndPrint();
  SaleSaveAndPrint(const SaleSaveAndPrint&) = delete;
  SaleSaveAndPrint& operator=(const SaleSaveAndPrint&) = delete;

  // PrintB_Click (the print button and F4): the screen into the work row,
  // then the order sheet.
  void PrintB_Click();

 private:
  SheetOutput& output();

  SlipWindow& window_;
  SheetOutput* output_;
  std::unique_ptr<SheetOutput> ownOutput_;
};

}  // namespace slips
