#include "platform/modal.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>

#include <utility>

#include "platform/db.h"

namespace platform {

namespace {

// A click that opens or closes a modal window, or presses a command button,
// is often the first of a double-click. Its second click must not act on what
// the first changed:
// not inside the window the first click opened (a colour dialog opened under
// the pointer picks no colour, a question answers nothing), and not on what
// comes after the window the first click closed (the question it leads to,
// the window it was opened over takes nothing the clerk has not seen), and a
// button acts once. The watch notes the clerk's last input, a click or a key;
// when a modal window comes or goes after a click, or the click pressed a
// button, the first press that follows within the double-click time and
// distance of it is swallowed, up to its release. It is swallowed as the
// window system hands it to the window, before the window gives the focus to
// the widget under the pointer: the box a save or a question sent the focus
// to keeps it. The keys of a held key are the held-key rule's
// (platform/heldkeys.h).
class SecondClick : public QObject {
 public:
  static SecondClick& instance() {
    static SecondClick* watch = [] {
      auto* w = new SecondClick(qApp);
      qApp->installEventFilter(w);
      return w;
    }();
    return *watch;
  }

  // A modal window has come or gone, or a button was pressed: the rest of the
  // double-click whose first click did it reaches nothing.
  void lastClickActed() {
    first_.armed = lastWasClick_;
    swallowing_ = false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:  // seen on its way to the window, before a screen's key preview takes it
        lastWasClick_ = false;
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: return swallowing_ || isTheSecondClick(static_cast<QMouseEvent*>(event));
      case QEvent::MouseButtonRelease:
        if (std::exchange(swallowing_, false)) return true;
        if (watched->isWidgetType()) noteClick(static_cast<QMouseEvent*>(event));
        return false;
      default: return false;
    }
  }

 private:
  explicit SecondClick(QObject* parent) : QObject(parent) {}

  // A frame that opens a window on a click's release passes the release on
  // to its parents once the window has closed: that pass is the click before
  // the last one noted, not a click of its own, and leaves the rest of the
  // double-click that closed the window marked.
  void noteClick(const QMouseEvent* release) {
    const Click click{.armed = false, .time = release->timestamp(), .where = release->globalPosition(),
                      .button = release->button()};
    if (first_.armed && click.sameAs(previous_)) return;
    lastWasClick_ = true;
    previous_ = first_;
    first_ = click;
  }

  // Only the first press after the window came or went can be the second
  // click; from it to its release (with the double-click event between) all
  // is swallowed.
  bool isTheSecondClick(const QMouseEvent* press) {
    if (!std::exchange(first_.armed, false) || first_.time == 0) return false;  // no time: nothing to measure by
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF moved = press->globalPosition() - first_.where;
    swallowing_ = press->button() == first_.button && press->timestamp() >= first_.time &&
                  press->timestamp() - first_.time <= ulong(hints->mouseDoubleClickInterval()) &&
                  qAbs(moved.x()) <= hints->mouseDoubleClickDistance() &&
                  qAbs(moved.y()) <= hints->mouseDoubleClickDistance();
    return swallowing_;
  }

  // The release of one of the clerk's clicks.
  struct Click {
    bool armed = false;  // a modal window came or went after it
    ulong time = 0;
    QPointF where;
    Qt::MouseButton button = Qt::NoButton;
    bool sameAs(const Click& other) const {
      return time != 0 && time == other.time && where == other.where && button == other.button;
    }
  };
  Click first_;     // the last click
  Click previous_;  // the click before it
  bool lastWasClick_ = false;  // no key pressed since that release
  bool swallowing_ = false;    // from the press swallowed to its release
};

// A modal window has no minimise button of its own, but the window manager
// may offer one all the same. Minimised, the window is out of sight and out
// of the window list, while the screen it was opened over takes no key and
// no click: the program could only be ended from outside. It comes back at
// once.
class NeverMinimised : public QObject {
 public:
  static void watch() {
    static NeverMinimised* watch = [] {
      auto* w = new NeverMinimised(qApp);
      qApp->installEventFilter(w);
      return w;
    }();
    (void)watch;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->isModal() || !window->isMinimized()) return false;
    QTimer::singleShot(0, window, [guard = QPointer<QWidget>(window)] {
      if (!guard || !guard->isVisible() || !guard->isMinimized()) return;
      guard->setWindowState(guard->windowState() & ~Qt::WindowMinimized);
      guard->show();
      guard->raise();
      guard->activateWindow();
    });
    return false;
  }

 private:
  explicit NeverMinimised(QObject* parent) : QObject(parent) {}
};

}  // namespace

void installSecondClickRule() { SecondClick::instance(); }

void clickActed() { SecondClick::instance().lastClickActed(); }

void giveActivationBack(QWidget* owner) {
  if (!owner || !owner->isVisible() || owner->isActiveWindow()) return;
  owner->activateWindow();
  if (!owner->isActiveWindow()) QApplication::setActiveWindow(owner);
}

// No write is held open while the user decides.
ModalOwner::ModalOwner() : owner_(QApplication::activeWindow()) {
  settleWriteGroups();
  NeverMinimised::watch();
  SecondClick::instance().lastClickActed();
}

ModalOwner::~ModalOwner() {
  SecondClick::instance().lastClickActed();
  giveActivationBack(owner_);
}

}  // namespace platform
