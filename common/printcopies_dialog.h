#pragma once
// The print dialog's window (denpyou), bound to PrintCopiesModel.
//
//   common::PrintCopiesDialog::showFor(myCopies(), [&](int copy) { return runMySheet(copy); }, output, window);
#include <memory>

#include "platform/forms.h"
#include "common/printcopies.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace common {

// The window as designed, its title boxes holding the designed titles.
platform::forms::FormSpec printCopiesFormSpec(const PrintCopiesChoices& design);

class PrintCopiesDialog {
 public:
  PrintCopiesDialog(const PrintCopiesKeys& keys, CopyRun run, platform::report::SheetOutput& output,
                    QWidget* parent = nullptr);
  ~PrintCopiesDialog();

  // Shows the window modally until the print button or the close box ends it.
  void exec();
  // The same in one call, as the print key opens it.
  static void showFor(const PrintCopiesKeys& keys, CopyRun run, platform::report::SheetOutput& output,
                      QWidget* parent = nullptr);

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

  CopyRun run_;
  platform::report::SheetOutput& output_;
  PrintCopiesModel model_;
  std::unique_ptr<platform::forms::Form> form_;
  bool loaded_ = false;
};

}  // namespace common
