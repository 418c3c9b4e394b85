#pragma once
// The window of `versioncheck` "新バージョンチェック": a thin view over
// VersionCheck, run by the screen frame (the help key and button, F4 and
// F12 doing nothing, the refused close box, no return to the menu).
#include <QObject>

#include <memory>

#include "platform/forms.h"
#include "platform/instance.h"
#include "services/versioncheck.h"

namespace common {
class Frame;
}

namespace services {

class VersionCheckWindow : public QObject {
  Q_OBJECT
 public:
  VersionCheckWindow();
  ~VersionCheckWindow() override;

  static platform::forms::FormSpec spec();
  platform::forms::Form& form() { return *form_; }
  VersionCheck& model() { return model_; }

  // The start checks in their order (one copy, an installed program folder,
  // the version), then the frame. False when the program has ended.
  bool load();
  void show();

  // Command1_MouseUp.
  void Command1_MouseUp(bool rightButton);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Mode_SetP();
  void showLook();

  std::unique_ptr<platform::forms::Form> form_;
  common::Frame* frame_ = nullptr;  // owned by the form
  platform::InstanceLock lock_;
  VersionCheck model_;
};

// The program `versioncheck`.
int versionCheckMain(int argc, char** argv);

}  // namespace services
