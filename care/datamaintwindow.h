#pragma once
// The window of `datamaint`: a thin view over DataMaint, built from its
// control table and run by the screen frame (its own order of start checks,
// the help key, the refused close box, no return to the menu).
#include <QObject>

#include <memory>

#include "platform/forms.h"
#include "platform/instance.h"

namespace common {
class Frame;
}

namespace care {

class DataMaintWindow : public QObject {
  Q_OBJECT
 public:
  DataMaintWindow();
  ~DataMaintWindow() override;

  static platform::forms::FormSpec spec();
  platform::forms::Form& form() { return *form_; }
  common::Frame& frame() { return *frame_; }

  // The load: the start checks, the main database and the help settings.
  // False when the program has ended.
  bool load();
  // Centred across the screen; placed at every activation, not resizable.
  void show();

  void Command1_Click();
  void Command2_Click();
  void m_bakp_Click();
  void m_dat_Click();
  // "終了" and Esc: unloads the window, which ends the program.
  void UnloadMe();

 private:
  void buildMenu();
  // Ends the program when the action finished.
  void endWhen(bool finished);

  std::unique_ptr<platform::forms::Form> form_;
  common::Frame* frame_ = nullptr;  // owned by the form
  platform::InstanceLock lock_;
};

// The program `datamaint`.
int dataMaintMain(int argc, char** argv);

}  // namespace care
