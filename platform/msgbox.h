#pragma once
// Every message box and modal question of the system goes through msgBox().
// Styles and answers carry the classic numeric values (buttons + icon +
// default button) so that the screens read like the texts they implement.
#include <QString>

#include <functional>

namespace platform {

namespace mb {
// Button sets.
constexpr int OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4,
              RetryCancel = 5;
// Icons.
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
// Default button.
constexpr int DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512;
// Answers.
constexpr int Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}  // namespace mb

struct MsgBoxCall {
  QString text;
  QString title;
  int buttons = mb::OkOnly;  // style & 7
  int icon = 0;              // style & 0x70
  int defaultButton = 1;     // 1..3
  // The answer of the default button, and of Esc / the close box.
  int defaultAnswer() const;
  int cancelAnswer() const;
};

// Shows a box and returns the answer (mb::Ok, mb::Yes, ...). An empty title
// shows the application title.
int msgBox(const QString& text, int style = mb::OkOnly, const QString& title = QString());

// How many boxes msgBox has shown (or a test's responder answered) since the
// program started: whether a step of the program showed one.
int msgBoxesShown();

// Whether a box of msgBox is up now: a window that loses the activation
// while one is has given it to the box.
bool msgBoxOpen();

// The box of a procedure that traps an error: `text` ("<number>\r<description>"),
// OK only, the icon given or none, titled "<procedure> ﾌﾟﾛｼｰｼﾞｬｰ". The system
// shows it through common::showProcedureError; only platform routines, which
// lie below common, call it themselves.
void procedureBox(const QString& procedure, const QString& text, int icon = 0);

// While one lives (a box being left, whose write may wait for another
// program), what the user typed meanwhile is still queued when a box opens:
// the box takes those keys off the queue first and, once it is closed, types
// them into the box that had the focus, if it still has it, instead of
// taking them as its own. Held keys repeating are dropped, as the box would
// drop them, and so are a function key and Esc: they stand for the screen's
// buttons, and a button waits for a press made after the box. For the same
// reason the keys stop at a command button the keys typed again have put
// the focus on. Typed through an input method, the keys come back as its
// answers a moment later: they are waited for before the box opens, and
// what it still answers while the box is up goes the same way.
class TypeAheadKept {
 public:
  TypeAheadKept();
  ~TypeAheadKept();
  TypeAheadKept(const TypeAheadKept&) = delete;
  TypeAheadKept& operator=(const TypeAheadKept&) = delete;
};

// What the clerk typed, repeated in a message: whole up to `room`
// characters, else its first `room` and "…" (a paste of a whole page made the
// box taller than the screen, its OK button out of reach). A character beyond
// the basic plane stays whole or goes whole.
QString typedForMessage(const QString& typed, qsizetype room);

// The width, in pixels, a box keeps so that its whole title shows in the
// title bar (title font, window icon and title-bar buttons).
int msgBoxTitleWidth(const QString& title);

// The title used when a box is given none.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// Tests: answer boxes without showing them. Pass nullptr to show real boxes.
using MsgBoxResponder = std::function<int(const MsgBoxCall&)>;
void setMsgBoxResponder(MsgBoxResponder responder);

}  // namespace platform
