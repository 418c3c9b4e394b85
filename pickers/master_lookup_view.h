/*
 * Declares the tokui window class, which builds its form from masterLookupForm and drives the
 * MasterLookup model it holds by value.
 */
#pragma once
// The window tokui on its model.
#include "pickers/master_lookup.h"
#include "platform/forms_pickwindow.h"

namespace pickers {

using platform::forms::PickWindow;

platform::forms::FormSpec masterLookupForm();

class MasterLookupView : public PickWindow {
 public:
  explicit MasterLookupView(PickContext& pick);
  MasterLookup& model() { return model_; }

 protected:
  void load() override;

 private:
  void bind();
  void applyLayout();
  void showList();
  void pickRow(int row);

  MasterLookup model_;
};

}  // namespace pickers
