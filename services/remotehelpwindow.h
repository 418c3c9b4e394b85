#pragma once
// The window of `remotehelp` "遠隔操作": a thin view over RemoteHelp with its
// two states, tool absent (download offered) and tool present (start and
// delete offered). Every key is cleared; the close box and the end button
// end the program; the menu is not shown.
#include <QObject>

#include <memory>

#include "platform/forms.h"
#include "platform/instance.h"
#include "services/remotehelp.h"

namespace common {
class Frame;
}

namespace services {

class RemoteHelpWindow : public QObject {
  Q_OBJECT
 public:
  RemoteHelpWindow();
  ~RemoteHelpWindow() override;

  static platform::forms::FormSpec spec();
  platform::forms::Form& form() { return *form_; }

  // The start checks in their order, the tool folder's default and the
  // state. False when the program has ended.
  bool load();
  void show();

  void BNew_Click();
  void Command2_Click();
  void 削除_Click();

 private:
  void showState(bool toolPresent);

  std::unique_ptr<platform::forms::Form> form_;
  common::Frame* frame_ = nullptr;  // owned by the form
  platform::InstanceLock lock_;
  RemoteHelp model_;
};

int remoteHelpMain(int argc, char** argv);

}  // namespace services
