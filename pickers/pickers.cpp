/*
 * Each show function builds its window on the stack over the shared pickContext() and runs it
 * modally with exec(). The window is destroyed when exec returns, but the answer stays in the
 * context for the calling screen.
 */
#include "pickers/pickers.h"

#include "pickers/master_lookup_view.h"
#include "pickers/option_lines_view.h"
#include "pickers/slip_list_view.h"
#include "pickers/tax_insurance_view.h"

namespace pickers {

void showSlipList(const HostProfile& host) {
  SlipListView window(host, pickContext());
  window.exec();
}

void showMasterLookup() {
  MasterLookupView window(pickContext());
  window.exec();
}

void showOptionLines(const HostProfile& host, HostLabels& labels) {
  OptionLinesView window(host, labels, pickContext());
  window.exec();
}

void showTaxInsurance(const HostProfile& host, HostLabels& labels) {
  TaxInsuranceView window(host, labels, pickContext());
  window.exec();
}

}  // namespace pickers
