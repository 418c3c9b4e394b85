/*
 * Runs event handlers so that no exception escapes them. runHandler calls the handler and catches
 * whatever it throws, then passes the error and the procedure name to the installed sink, or logs
 * them with qWarning when no sink is set. bindEvent creates an EventHook, a child of the watched
 * object, which filters that object's events and runs the handler through runHandler for one event
 * type.
 */
#include "platform/forms_events.h"

#include <QEvent>
#include <QtGlobal>

#include <stdexcept>

namespace platform::forms {
namespace {

HandlerErrorSink& sink() {
  static HandlerErrorSink s;
  return s;
}

void report(const QString& procedure, const std::exception& e) {
  if (sink()) sink()(procedure, e);
  else qWarning("%s: %s", qPrintable(procedure), e.what());
}

class EventHook : public QObject {
 public:
  EventHook(QObject* watched, QEvent::Type type, QString procedure, std::function<void(QEvent*)> handler)
      : QObject(watched), type_(type), procedure_(std::move(procedure)), handler_(std::move(handler)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == type_) runHandler(procedure_, [this, e] { handler_(e); });
    // Returning false lets the watched object still handle the event after its handler ran, even
    // when the handler threw.
    return false;
  }

 private:
  QEvent::Type type_;
  QString procedure_;
  std::function<void(QEvent*)> handler_;
};

}  // namespace

void setHandlerErrorSink(HandlerErrorSink s) { sink() = std::move(s); }

bool runHandler(const QString& procedure, const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    report(procedure, e);
  } catch (...) {
    // A throw that is not a std::exception reaches the sink as a runtime_error with a fixed
    // message.
    report(procedure, std::runtime_error("不明なエラーが発生しました。"));
  }
  return false;
}

void bindEvent(QObject* watched, QEvent::Type type, const QString& procedure, std::function<void(QEvent*)> handler) {
  new EventHook(watched, type, procedure, std::move(handler));
}

}  // namespace platform::forms
