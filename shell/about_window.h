#pragma once
// The version box `frmAbout`: version and release, install path and the
// database engine's version. OK, Enter and Esc close it, and the menu shows
// again; the close box is refused.
#include <QObject>

#include <memory>

#include "platform/forms.h"

class QPlainTextEdit;

namespace common {
class Frame;
}

namespace shell {

class AboutWindow : public QObject {
  Q_OBJECT
 public:
  AboutWindow();
  ~AboutWindow() override;

  platform::forms::Form& form() { return *form_; }
  // The load: start checks, caption and texts. False when the program has ended.
  bool load();
  void show();
  // Text1, the install path.
  QString installPathText() const;

 private:
  void fill();

  std::unique_ptr<platform::forms::Form> form_;
  common::Frame* frame_ = nullptr;  // owned by the form
  QPlainTextEdit* installPath_ = nullptr;
};

// The program `about`.
int runAbout(int argc, char** argv);

}  // namespace shell
