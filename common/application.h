#pragma once
// The application object of every program. No error crosses an event
// handler: the form builder's bindings (platform/forms_events.h) catch what a
// handler throws and show the procedure box under the handler's name; as a
// last resort, an exception that escapes any other event shows the box
// titled after the control it happened on, and the program goes on.
#include <QApplication>

#include <functional>

class QTranslator;

namespace common {

// Qt's own texts (the print, page set-up, file and colour dialogs, the
// standard buttons) in Japanese whatever the machine's locale: Qt's Japanese
// translations are installed into the application. Returns the installed
// translator (owned by the application), or nullptr when they are missing.
QTranslator* installQtJapanese();

// Runs one event delivery; an exception it throws shows the procedure box
// and the delivery counts as not handled.
bool deliverTrapped(QObject* receiver, const std::function<bool()>& delivery);

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace common
