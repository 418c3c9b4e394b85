#include "platform/heldkeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/keys.h"

namespace platform {
namespace {

// What the keyboard did last: the key whose first press was taken, by which
// window, and the last release with its time stamp.
struct KeyState {
  int held = 0;
  QPointer<QWidget> window;
  bool pressedButton = false;  // that first press pressed a focused button
  int released = 0;
  quint64 releasedAt = 0;
};

KeyState& state() {
  static KeyState s;
  return s;
}

// The window system reports a repeat as a release and a press of the same
// moment. Where the press goes to another window than the release (the
// keyboard focus moved to a window the first press opened), the pair is not
// marked as a repeat: the shared time stamp still tells it.
bool continuesRelease(const QKeyEvent& key) {
  return key.type() == QEvent::KeyPress && key.key() == state().released && key.timestamp() != 0 &&
         key.timestamp() == state().releasedAt;
}

// The keys that press a focused button.
bool pressesButton(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space; }

class HeldKeyRule : public QObject {
 public:
  explicit HeldKeyRule(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("HeldKeyRule")); }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override { return dropHeldKey(receiver, event); }
};

}  // namespace

bool dropHeldKey(QObject* receiver, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  auto* widget = qobject_cast<QWidget*>(receiver);
  if (!widget) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  KeyState& s = state();
  const bool repeat = key->isAutoRepeat() || continuesRelease(*key);
  if (type == QEvent::KeyRelease) {
    s.released = key->key();
    s.releasedAt = key->timestamp();
  }
  if (!repeat) {
    if (type == QEvent::KeyPress) {
      s.held = key->key();
      s.window = widget->window();
      // The passes of the same press up the parents are not presses of their own.
      const bool onButton = pressesButton(key->key()) && qobject_cast<QAbstractButton*>(widget);
      if (onButton || widget == QApplication::focusWidget()) s.pressedButton = onButton;
    }
    return false;
  }
  // A function key stands for a button: held down, it acts once; so does a
  // focused button's own key, whose repeats the window system may leave
  // unmarked (the button would save or delete again), and wherever the
  // repeats land once the button has moved the focus (a save that empties
  // its screen puts the focus into the code box, where Enter would move it
  // on through the boxes). Any other repeat belongs to the window that took
  // the first press; one that lands anywhere else (a window that press
  // opened) is not a key press.
  if (isFunctionKey(key->key())) return true;
  if (pressesButton(key->key()) && qobject_cast<QAbstractButton*>(widget)) return true;
  if (s.pressedButton && key->key() == s.held) return true;
  return key->key() != s.held || !s.window || widget->window() != s.window;
}

void installHeldKeyRule(QCoreApplication& app) {
  if (app.findChild<QObject*>(QStringLiteral("HeldKeyRule"), Qt::FindDirectChildrenOnly)) return;
  app.installEventFilter(new HeldKeyRule(&app));
}

}  // namespace platform
