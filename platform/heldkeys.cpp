#include "platform/heldkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace platform {
namespace {

class HeldKeyRule : public QObject {
 public:
  explicit HeldKeyRule(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("HeldKeyRule")); }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool repeat = key->isAutoRepeat() || continuesRelease(*key);
    if (type == QEvent::KeyRelease) {
      released_ = key->key();
      releasedAt_ = key->timestamp();
    }
    if (!repeat) {
      if (type == QEvent::KeyPress) {
        held_ = key->key();
        window_ = widget->window();
      }
      return false;
    }
    // A repeat belongs to the window that took the first press; one that
    // lands anywhere else (a window that press opened) is not a key press.
    return key->key() != held_ || !window_ || widget->window() != window_;
  }

 private:
  // The window system reports a repeat as a release and a press of the same
  // moment. Where the press goes to another window than the release (the
  // keyboard focus moved to a window the first press opened), the pair is
  // not marked as a repeat: the shared time stamp still tells it.
  bool continuesRelease(const QKeyEvent& key) const {
    return key.type() == QEvent::KeyPress && key.key() == released_ && key.timestamp() != 0 &&
           key.timestamp() == releasedAt_;
  }

  int held_ = 0;
  QPointer<QWidget> window_;
  int released_ = 0;
  quint64 releasedAt_ = 0;
};

}  // namespace

void installHeldKeyRule(QCoreApplication& app) {
  if (app.findChild<QObject*>(QStringLiteral("HeldKeyRule"), Qt::FindDirectChildrenOnly)) return;
  app.installEventFilter(new HeldKeyRule(&app));
}

}  // namespace platform
