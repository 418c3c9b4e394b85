#pragma once
// Binds a slip screen's window (built from its control table) to its model
// through the shared box binding; besides, the amount boxes align right, the
// customer code reports each edit, a change of a check box writes them all, a
// right-button release resets the warranty options, and the mode shows in
// the title colour, the delete button and the read-only state.
#include <vector>

#include "common/boxbinding.h"
#include "slips/slipscreen.h"

namespace slips {

class SlipScreenView : public common::BoxBinding {
  Q_OBJECT
 public:
  // `boundLabels`: the labels whose captions are the model's texts.
  SlipScreenView(platform::forms::Form& form, SlipScreen& model, const QStringList& boundLabels);

  // Mode_DisP and the read-only state on the widgets.
  void showMode();

 signals:
  void checkBoxClicked();

 protected:
  void afterLeave() override { showMode(); }
  bool boxEvent(const QString& box, QWidget* widget, QEvent* event) override;

 private:
  SlipScreen& model_;
  // What showMode sets after every key, found once.
  QWidget* title_;
  QWidget* taxFrame_ = nullptr;  // its colour marked when a tax row is linked
  QWidget* deleteButton_;
  std::vector<QWidget*> closedWhenReadOnly_;  // the save button, the slip date, the vehicle type
};

}  // namespace slips
