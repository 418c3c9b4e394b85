#include "platform/modal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>

#include <utility>

#include "platform/db.h"

namespace platform {

namespace {

// The input that closes a modal window may go on after the window has gone:
// the second click of a double-click on a list row that picks at the first
// click, the repeats of a key held down. What comes after the window (the
// question it leads to, the window it was opened over) must not take them
// as the clerk's answer to something the clerk has not seen.
class StrayInput : public QObject {
 public:
  static StrayInput& instance() {
    static StrayInput* guard = [] {
      auto* g = new StrayInput(qApp);
      qApp->installEventFilter(g);
      return g;
    }();
    return *guard;
  }

  // The rest of a double-click begun by the release at `time` and `where`.
  void afterRelease(ulong time, QPointF where, Qt::MouseButton button) {
    click_ = {.armed = true, .time = time, .where = where, .button = button};
    swallowing_ = false;
    key_ = 0;
  }
  // The repeats of `key`, held down, until it is released.
  void afterKey(int key) {
    key_ = key;
    keyReleased_ = 0;
    click_.armed = false;
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: return pressOfTheDoubleClick(static_cast<QMouseEvent*>(event));
      case QEvent::MouseButtonRelease: return std::exchange(swallowing_, false);
      case QEvent::KeyPress: return repeatOfTheKey(static_cast<QKeyEvent*>(event));
      case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == key_) keyReleased_ = key->timestamp();
        return false;
      }
      default: return false;
    }
  }

 private:
  bool pressOfTheDoubleClick(const QMouseEvent* press) {
    if (swallowing_) return true;  // the double-click event that follows the press swallowed
    if (!click_.armed) return false;
    click_.armed = false;
    if (click_.time == 0) return false;  // an event made without a time: nothing to measure by
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF moved = press->globalPosition() - click_.where;
    const bool sameClick = press->button() == click_.button && press->timestamp() >= click_.time &&
                           press->timestamp() - click_.time <= ulong(hints->mouseDoubleClickInterval()) &&
                           qAbs(moved.x()) <= hints->mouseDoubleClickDistance() &&
                           qAbs(moved.y()) <= hints->mouseDoubleClickDistance();
    swallowing_ = sameClick;
    return sameClick;
  }

  // A repeat is marked so, or comes as a release and a press at the same
  // moment (the window system's repeat, when the release was taken before
  // its press had arrived).
  bool repeatOfTheKey(const QKeyEvent* key) {
    if (key_ == 0) return false;
    const bool repeat =
        key->key() == key_ && (key->isAutoRepeat() || (keyReleased_ != 0 && key->timestamp() == keyReleased_));
    if (!repeat) key_ = 0;
    return repeat;
  }

  explicit StrayInput(QObject* parent) : QObject(parent) {}

  struct Click {
    bool armed = false;
    ulong time = 0;
    QPointF where;
    Qt::MouseButton button = Qt::NoButton;
  } click_;
  bool swallowing_ = false;  // from the press swallowed to its release
  int key_ = 0;
  ulong keyReleased_ = 0;  // when the key was last let go, 0 when not since
};

}  // namespace

// Notes the last click or key the modal window took, the one that closed it.
// A key held down since before the window opened is not taken by it: its
// repeats would answer the window before the clerk has seen it.
class ModalOwner::LastInput : public QObject {
 public:
  LastInput() { qApp->installEventFilter(this); }
  ~LastInput() override { qApp->removeEventFilter(this); }

  // What of the closing input may still come is kept from what follows.
  void keepItsRestAway() const {
    if (kind_ == QEvent::MouseButtonRelease) StrayInput::instance().afterRelease(time_, where_, button_);
    if (kind_ == QEvent::KeyPress) StrayInput::instance().afterKey(key_);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* release = static_cast<QMouseEvent*>(event);
      kind_ = event->type();
      time_ = release->timestamp();
      where_ = release->globalPosition();
      button_ = release->button();
    } else if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!freshKey_ && repeatOfAHeldKey(key)) return true;
      freshKey_ = true;
      kind_ = event->type();
      key_ = key->key();
    } else if (event->type() == QEvent::KeyRelease) {
      const auto* key = static_cast<QKeyEvent*>(event);
      released_ = {key->key(), key->timestamp()};
    }
    return false;
  }

  // Marked as a repeat, or a press at the very moment of its own release.
  bool repeatOfAHeldKey(const QKeyEvent* key) const {
    return key->isAutoRepeat() ||
           (key->timestamp() != 0 && key->key() == released_.first && key->timestamp() == released_.second);
  }

 private:
  QEvent::Type kind_ = QEvent::None;
  ulong time_ = 0;
  QPointF where_;
  Qt::MouseButton button_ = Qt::NoButton;
  int key_ = 0;
  bool freshKey_ = false;  // a key pressed since the window opened
  std::pair<int, ulong> released_{0, 0};
};

void giveActivationBack(QWidget* owner) {
  if (!owner || !owner->isVisible() || owner->isActiveWindow()) return;
  owner->activateWindow();
  if (!owner->isActiveWindow()) QApplication::setActiveWindow(owner);
}

// No write is held open while the user decides.
ModalOwner::ModalOwner() : owner_(QApplication::activeWindow()), lastInput_(std::make_unique<LastInput>()) {
  settleWriteGroups();
}

ModalOwner::~ModalOwner() {
  lastInput_->keepItsRestAway();
  lastInput_.reset();
  giveActivationBack(owner_);
}

}  // namespace platform
