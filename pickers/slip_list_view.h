/*
 * Declares window 窓 as a PickWindow that owns its SlipList model, together with the form spec it
 * is built from.
 */
#pragma once
// The window 窓 on its model.
#include "platform/forms_pickwindow.h"
#include "pickers/slip_list.h"

namespace pickers {

using platform::forms::PickWindow;

platform::forms::FormSpec slipListForm();

class SlipListView : public PickWindow {
 public:
  SlipListView(const HostProfile& host, PickContext& pick);
  SlipList& model() { return model_; }

 protected:
  void load() override;

 private:
  void bind();
  void showList();
  void showOptions();
  void pickRow(int row);

  SlipList model_;
};

}  // namespace pickers
