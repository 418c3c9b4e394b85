#pragma once
// The menu registration window "メニュー登録": 36 caption boxes in three
// frames, the colour choice per group and the save. A thin view over
// MenuEditModel.
#include <QColor>
#include <QObject>

#include <functional>
#include <memory>

#include "shell/menuedit_model.h"

class QLineEdit;

namespace platform::forms {
class Form;
}

namespace common {
class Frame;
}

namespace shell {

// The colour dialog: returns the chosen colour, an invalid one on cancel.
using ColourPicker = std::function<QColor(const QColor& start)>;

class MenuEditForm : public QObject {
  Q_OBJECT
 public:
  MenuEditForm();
  ~MenuEditForm() override;

  // The load: start checks, geometry, then the captions and colours.
  // False when the program has been ended by a start check.
  bool load();
  void show();

  platform::forms::Form& form() const { return *form_; }
  MenuEditModel& model() { return model_; }
  QLineEdit* box(const QString& key) const;
  void setColourPicker(ColourPicker picker) { picker_ = std::move(picker); }

  // Menu_Getp, BPrin_Click and Bpre_Click.
  void menuGetp();
  void chooseColour();
  void save();

 private:
  int chosenGroup() const;
  void colorSetp();

  std::unique_ptr<platform::forms::Form> form_;
  common::Frame* frame_ = nullptr;
  MenuEditModel model_;
  ColourPicker picker_;
};

// The program menuedit.
int runMenuEdit(int argc, char** argv);

}  // namespace shell
