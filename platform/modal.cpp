#include "platform/modal.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <utility>

#include "platform/db.h"

namespace platform {

namespace {

// The second click of a double-click may come after the window its first
// click closed has gone (a list row that picks at the first click, the
// 戻る button): what comes after the window (the question it leads to, the
// window it was opened over) must not take it as the clerk's answer to
// something the clerk has not seen. The keys of a held key are the held-key
// rule's (platform/heldkeys.h).
class SecondClick : public QObject {
 public:
  static SecondClick& instance() {
    static SecondClick* guard = [] {
      auto* g = new SecondClick(qApp);
      qApp->installEventFilter(g);
      return g;
    }();
    return *guard;
  }

  // The rest of a double-click begun by the release at `time` and `where`.
  void afterRelease(ulong time, QPointF where, Qt::MouseButton button) {
    first_ = {.armed = true, .time = time, .where = where, .button = button};
    swallowing_ = false;
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: return swallowing_ || isTheSecondClick(static_cast<QMouseEvent*>(event));
      case QEvent::MouseButtonRelease: return std::exchange(swallowing_, false);
      default: return false;
    }
  }

 private:
  explicit SecondClick(QObject* parent) : QObject(parent) {}

  // Only the first press after the release can be its second click; from it
  // to its release (with the double-click event between) all is swallowed.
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

  struct Click {
    bool armed = false;
    ulong time = 0;
    QPointF where;
    Qt::MouseButton button = Qt::NoButton;
  } first_;
  bool swallowing_ = false;  // from the press swallowed to its release
};

}  // namespace

// Notes whether the modal window was closed by a click: the last input it
// took was a mouse release, not a key pressed after it.
class ModalOwner::LastInput : public QObject {
 public:
  LastInput() { qApp->installEventFilter(this); }
  ~LastInput() override { qApp->removeEventFilter(this); }

  void keepTheSecondClickAway() const {
    if (closedByClick_) SecondClick::instance().afterRelease(time_, where_, button_);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonRelease) return false;
    if (!watched->isWidgetType()) return false;
    closedByClick_ = type == QEvent::MouseButtonRelease;
    if (!closedByClick_) return false;
    const auto* release = static_cast<QMouseEvent*>(event);
    time_ = release->timestamp();
    where_ = release->globalPosition();
    button_ = release->button();
    return false;
  }

 private:
  bool closedByClick_ = false;
  ulong time_ = 0;
  QPointF where_;
  Qt::MouseButton button_ = Qt::NoButton;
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
  lastInput_->keepTheSecondClickAway();
  lastInput_.reset();
  giveActivationBack(owner_);
}

}  // namespace platform
