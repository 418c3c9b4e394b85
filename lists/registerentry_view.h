#pragma once
// The register entry window 古物台帳 on its model: modal over the register
// list, fixed size, without the frame's checks or geometry.
#include "lists/registerentry.h"
#include "platform/forms_pickwindow.h"

namespace common {
class BoxBinding;
}

namespace lists {

platform::forms::FormSpec registerEntryForm();

class RegisterEntryView : public platform::forms::PickWindow {
 public:
  explicit RegisterEntryView(RegisterEntry& entry);
  // 保存 and F12: the box in use is left first, then the row written.
  void save();

 protected:
  void load() override;

 private:
  void bind();

  RegisterEntry& entry_;
  common::BoxBinding* binding_;
};

// Opens the window on register row `number` and waits until it closes;
// nothing shows when the row cannot be read.
void showRegisterEntry(const QString& number);

}  // namespace lists
