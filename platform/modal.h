#pragma once
// What every modal window of the system does when it closes: the window it
// was opened over is active again before the caller goes on, so that a box
// the caller sends the focus to is entered for real (its entry rule runs, the
// box it leaves runs its leave rule) and the keys that follow reach it. Not
// every platform hands the activation back by itself.
//
//   platform::ModalOwner owner;   // before the modal window is shown
//   dialog.exec();
//   // owner's end: the window it remembered is active again
#include <QPointer>
#include <QWidget>

#include <memory>

namespace platform {

// Makes `owner` the active window again (nothing when it is gone, hidden or
// already active).
void giveActivationBack(QWidget* owner);

class ModalOwner {
 public:
  ModalOwner();  // remembers the active window
  ~ModalOwner();
  ModalOwner(const ModalOwner&) = delete;
  ModalOwner& operator=(const ModalOwner&) = delete;
  QWidget* window() const { return owner_; }

 private:
  class LastInput;

  QPointer<QWidget> owner_;
  std::unique_ptr<LastInput> lastInput_;
};

}  // namespace platform
