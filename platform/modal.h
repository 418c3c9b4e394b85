#pragma once
// What every modal window of the system does when it closes: the window it
// was opened over is active again before the caller goes on, so that a box
// the caller sends the focus to is entered for real (its entry rule runs, the
// box it leaves runs its leave rule) and the keys that follow reach it. Not
// every platform hands the activation back by itself. And the rest of a
// double-click whose first click opened or closed one reaches nothing; and a
// modal window minimised by the window manager comes back at once.
//
//   platform::ModalOwner owner;   // before the modal window is shown
//   dialog.exec();
//   // owner's end: the window it remembered is active again
#include <QPointer>
#include <QWidget>

namespace platform {

// Watches the clerk's clicks from now on, so that the second click of the
// double-click that opens the first modal window is known too; every
// program's application object calls it (a modal window starts the watch
// itself when nothing has).
void installSecondClickRule();

// The clerk's last click has acted (it pressed a command button): the rest of
// its double-click reaches nothing, as after a click that opens or closes a
// modal window. Stopped before the window hands it to a widget, it takes the
// focus from no box either.
void clickActed();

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
  QPointer<QWidget> owner_;
};

}  // namespace platform
