#pragma once
// The window of `convert`: a thin view over Conversion, started by setup
// (registry Start = "convert"), not part of the menu handshake.
#include <QObject>

#include <memory>

#include "care/conversion.h"
#include "platform/forms.h"

class QProgressBar;

namespace common {
class Frame;
}

namespace care {

class ConvertWindow : public QObject {
  Q_OBJECT
 public:
  ConvertWindow();
  ~ConvertWindow() override;

  static platform::forms::FormSpec spec();
  platform::forms::Form& form() { return *form_; }
  QProgressBar& progress() { return *progress_; }
  const Conversion& conversion() const { return model_; }

  // The start checks and the help settings; false when the program has ended.
  bool load();
  void show();

  void BNew_Click();
  void Bend_Click();

 private:
  std::unique_ptr<platform::forms::Form> form_;
  common::Frame* frame_ = nullptr;  // owned by the form
  QProgressBar* progress_ = nullptr;
  Conversion model_;
};

// The program `convert`.
int convertMain(int argc, char** argv);

}  // namespace care
