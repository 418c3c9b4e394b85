#pragma once
// The window 窓 of the purchase screen on its model.
#include "platform/forms_pickwindow.h"
#include "purchase/purchaselookup.h"

namespace purchase {

platform::forms::FormSpec purchaseLookupForm();

inline constexpr int kLookupMaxWidth = 7625;    // twips; wider is refused
inline constexpr int kLookupResetWidth = 7605;  // the width it is put back to

class PurchaseLookupView : public platform::forms::PickWindow {
 public:
  explicit PurchaseLookupView(pickers::PickContext& pick);
  PurchaseLookup& model() { return model_; }

 protected:
  void load() override;

 private:
  void bind();
  void onResize();

  PurchaseLookup model_;
  bool resizing_ = false;
};

// Shows 窓 modally on pickers::pickContext().
void showPurchaseLookup();

}  // namespace purchase
