#pragma once
// The setup window `inst`: the computer and user name, the data folder, the
// set-up state and the buttons "DB 削除", "登　録" and "終了". A thin view:
// the work is done by the setup sequence and the data routines.
#include <QObject>

#include <memory>

#include "care/setupcontext.h"
#include "platform/forms.h"

namespace care {

class SetupWindow : public QObject {
  Q_OBJECT
 public:
  explicit SetupWindow(SetupContext& context);
  ~SetupWindow() override;

  static platform::forms::FormSpec spec();
  platform::forms::Form& form() { return *form_; }

  // Centred on the screen, not resizable.
  void show();

  // The buttons.
  void NewB_Click();
  void removeClick();
  void EndB_Click();

 signals:
  void finished();  // the window has gone; the program ends

 private:
  void Form_Activate();
  void bindLabels();
  void unload();

  SetupContext& context_;
  std::unique_ptr<platform::forms::Form> form_;
};

// The setup program: the load, then the window unless the run was unattended.
int setupMain(int argc, char** argv);

}  // namespace care
