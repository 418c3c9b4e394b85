#pragma once
// The print choice window op (印刷選択) of the stock list: one of the three
// stock reports, shown in the preview by BPrint, after which the window
// closes. It handles no key of its own; Enter or Space press BPrint while
// it has the focus.
#include "lists/stockreports.h"
#include "lists/stocklist_screen.h"
#include "platform/forms_pickwindow.h"

namespace lists {

platform::forms::FormSpec printChoiceForm();

class PrintChoiceWindow : public platform::forms::PickWindow {
 public:
  PrintChoiceWindow(StockReports& reports, StockSelection selection, platform::report::SheetOutput& output);

  // The report of the chosen option (一覧印刷 at start).
  StockReport chosen() const;

 protected:
  void load() override;

 private:
  // BPrint: the chosen report in the preview, then the window closes.
  void print();

  StockReports& reports_;
  StockSelection selection_;
  platform::report::SheetOutput& output_;
};

// F4 and 印刷 of the stock list open the print choice over the screen's
// search as it stands then; the reports keep their counts for the run.
void attachPrintChoice(StockListScreen& screen, StockReports& reports, platform::report::SheetOutput& output);

}  // namespace lists
