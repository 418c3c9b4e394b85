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
    if (!key->isAutoRepeat()) {
      if (type == QEvent::KeyPress) {
        key_ = key->key();
        window_ = widget->window();
      }
      return false;
    }
    // A repeat belongs to the window that took the first press; one that
    // lands anywhere else (a window that press opened) is not a key press.
    return key->key() != key_ || !window_ || widget->window() != window_;
  }

 private:
  int key_ = 0;
  QPointer<QWidget> window_;
};

}  // namespace

void installHeldKeyRule(QCoreApplication& app) {
  if (app.findChild<HeldKeyRule*>(QStringLiteral("HeldKeyRule"), Qt::FindDirectChildrenOnly)) return;
  app.installEventFilter(new HeldKeyRule(&app));
}

}  // namespace platform
