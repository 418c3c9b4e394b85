#pragma once
// A composition is committed into its box once. When the clerk clicks
// another box, clicks into the box being composed in, or the window loses
// the keyboard, Qt commits the composition on show into the box it was
// typed in and tells the input method to start afresh. An input method
// framework that commits a composition itself when told so (ibus with an
// engine such as mozc) then sends the same text again a moment later, over
// its own connection: it landed in the box clicked, or a second time in the
// box clicked into ("おさかおさか"). That second copy is dropped: a commit
// of exactly the text whose composition was just committed, arriving while
// no composition is on show and before any new one starts, within a
// second. A commit the method makes from keys typed follows a composition
// on show, or is text that was never composed (a space typed with nothing
// composed), so it is not taken for the copy.
class QEvent;

namespace platform {

// The rule itself: true when `event` is the input method's second copy of
// a composition already committed, which must not be delivered. It is
// asked before any application filter sees the event (the application
// object asks it first thing as it delivers, through CommitDelivery), so
// that the copy is judged as it arrives: a box showing meanwhile takes what
// the method answers and types it again once closed, maybe seconds later.
bool dropRepeatedCommit(QEvent* event);

// One delivery of an event by the application, for as long as it lasts:
// the rule is asked once for it. A widget may hand the event it was sent on
// to another while it is delivered (the list of a completer, such as the
// file dialog's list of names under its name box, hands what the input
// method sends it to the box): that is the same commit, not a second copy,
// and it is not judged again.
class CommitDelivery {
 public:
  explicit CommitDelivery(QEvent* event);
  ~CommitDelivery();
  CommitDelivery(const CommitDelivery&) = delete;
  CommitDelivery& operator=(const CommitDelivery&) = delete;

  // Whether the event is the framework's copy, not to be delivered.
  bool dropped() const { return dropped_; }

 private:
  const QEvent* judged_ = nullptr;  // the event under way, once judged here
  bool dropped_ = false;
};

}  // namespace platform
