#pragma once
// The print dialog's window, bound to PrintCopiesModel.
#include <memory>

#include "platform/forms.h"
#include "estimate/printcopies.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace slips {

platform::forms::FormSpec printCopiesFormSpec();

class PrintCopiesDialog {
 public:
  PrintCopiesDialog(const EstimatePrintJob& job, SheetOutput& output, QWidget* parent = nullptr);
  ~PrintCopiesDialog();

  // Shows the window modally until the print button or the close box ends it.
  void exec();
  // The same in one call, as the print key opens it.
  static void showFor(const EstimatePrintJob& job, SheetOutput& output, QWidget* parent = nullptr);

  platform::forms::Form& form() { return *form_; }
  PrintCopiesModel& model() { return model_; }
  // Loads the stored choices into the window (once, when it first shows).
  void activate();
  // The print button.
  void printClicked();

 private:
  void bind();
  void showChoices();
  QLineEdit* title(int copy) const;
  QCheckBox* used(int copy) const;

  const EstimatePrintJob& job_;
  SheetOutput& output_;
  PrintCopiesModel model_;
  std::unique_ptr<platform::forms::Form> form_;
  bool loaded_ = false;
};

}  // namespace slips
