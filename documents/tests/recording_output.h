#pragma once
// A sheet output for the document tests: it records what would be shown in
// the preview or printed, and ends each print as `outcomes` says (Printed
// once they are used).
#include <QList>

#include <functional>
#include <vector>

#include "platform/report/sheetoutput.h"

namespace documentstest {

class RecordingOutput : public platform::report::SheetOutput {
 public:
  bool choosePrinter() override { return true; }
  void preview(const platform::report::PageModel& model) override { previews.push_back(model); }
  platform::report::PrintOutcome print(const platform::report::PageModel& model) override {
    printed.push_back(model);
    if (beforePrint) beforePrint();
    return outcomes.empty() ? platform::report::PrintOutcome::Printed : outcomes.takeFirst();
  }
  std::vector<platform::report::PageModel> previews, printed;
  QList<platform::report::PrintOutcome> outcomes;
  std::function<void()> beforePrint;
};

}  // namespace documentstest
