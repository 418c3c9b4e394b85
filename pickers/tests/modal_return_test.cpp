// Every pick-up window gives the activation back to the screen it was opened
// over when it closes: the box the screen sends the focus to next is entered
// for real, and the box left runs its leave rule.
#include <functional>

#include "fixture.h"
#include "pickers/pickers.h"

using namespace pickers;
using namespace pickertest;

namespace {

class ModalReturnTest : public PickersTest {};

TEST_F(ModalReturnTest, EveryPickUpWindowGivesTheActivationBack) {
  HostLabels labels;
  labels.Label999 = "000321";
  const struct {
    const char* name;
    const char* mode;
    std::function<void()> open;
  } windows[] = {
      {"slip list", "mit", [] { showSlipList(estimateHost()); }},
      {"stock cars", "zaiko", [] { showSlipList(salesOrderHost()); }},
      {"master lookup", "fuzoku", [] { showMasterLookup(); }},
      {"option lines", "", [&labels] { showOptionLines(estimateHost(), labels); }},
      {"taxes and insurance", "", [&labels] { showTaxInsurance(estimateHost(), labels); }},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    pick().Win_Mode = w.mode;
    testsupport::expectModalReturn(w.open);
  }
}

}  // namespace
