#pragma once
// The window op on its model.
#include <functional>

#include "pickers/option_lines.h"
#include "platform/forms_pickwindow.h"

namespace platform::forms {
class LeaveRules;
}

namespace pickers {

using platform::forms::PickWindow;

platform::forms::FormSpec optionLinesForm();

class OptionLinesView : public PickWindow {
 public:
  // `showLookup` shows tokui for the master pick (the real window by default).
  OptionLinesView(const HostProfile& host, HostLabels& labels, PickContext& pick,
                  std::function<void()> showLookup = {});
  OptionLines& model() { return model_; }

 protected:
  void load() override;

 private:
  void bind(int i);
  void refresh(int i);
  void afterAction(int i, OptionLines::Outcome outcome);
  QString name(const char* base, int i) const;

  OptionLines model_;
  std::function<void()> showLookup_;
  platform::forms::LeaveRules* leaveRules_ = nullptr;
  // An amount box has just refused to be left: the press that left it (on a
  // line of a grid) is dropped.
  bool amountRefused_ = false;
};

}  // namespace pickers
