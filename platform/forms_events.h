#pragma once
// Binding an event of a form's control to its handler. No error crosses an
// event handler: what a bound handler throws is caught at the binding and
// reported, under the handler's procedure name, through the sink the
// application installs (common::installProcedureBox shows the system's
// "<procedure> ﾌﾟﾛｼｰｼﾞｬｰ" box); the window goes on. The application
// object's own trap stays a last resort.
//
//   platform::forms::bindHandler(button, &QAbstractButton::clicked, this, "MedB_Click", [this] { MedB_Click(); });
//   platform::forms::runHandler("Frame1_MouseUp", [this] { ... });  // from an event filter
#include <QEvent>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>

namespace platform::forms {

using HandlerErrorSink = std::function<void(const QString& procedure, const std::exception& e)>;

// Where a handler's error goes; nullptr leaves the errors to be logged only.
void setHandlerErrorSink(HandlerErrorSink sink);

// Runs `handler`; an error it throws goes to the sink. False when it threw.
bool runHandler(const QString& procedure, const std::function<void()>& handler);

// Connects `signal` of `sender` to `handler` (run in `context`), guarded by
// runHandler under `procedure`. The handler takes no arguments.
template <class Sender, class Signal>
QMetaObject::Connection bindHandler(Sender* sender, Signal signal, QObject* context, const QString& procedure,
                             std::function<void()> handler) {
  return QObject::connect(sender, signal, context,
                          [procedure, handler = std::move(handler)] { runHandler(procedure, handler); });
}

// An event of one widget (a click on a frame, a double-click on a label),
// guarded the same way. The hook belongs to the widget.
void bindEvent(QObject* watched, QEvent::Type type, const QString& procedure,
               std::function<void(QEvent*)> handler);

}  // namespace platform::forms
