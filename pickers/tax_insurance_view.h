#pragma once
// The window tax_op on its model.
#include "platform/forms_pickwindow.h"
#include "pickers/tax_insurance.h"

namespace pickers {

using platform::forms::PickWindow;

platform::forms::FormSpec taxInsuranceForm();

class TaxInsuranceView : public PickWindow {
 public:
  TaxInsuranceView(const HostProfile& host, HostLabels& labels, PickContext& pick);
  TaxInsurance& model() { return model_; }

 protected:
  void load() override;

 private:
  void bindBoxes();
  void bindChooser();
  void bindButtons();
  // Box texts → model, model → boxes.
  void collect();
  void focusNoNumber();
  void showBoxes();
  void showChooser();
  void copyPreset(int row);

  TaxInsurance model_;
};

}  // namespace pickers
