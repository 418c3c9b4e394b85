#pragma once
// The application object of every program. No error crosses an event
// handler: an exception that escapes one shows the procedure box (number,
// CR, description, titled after the control it happened on) and the program
// goes on, as a trapped procedure does.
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
  Application(int& argc, char** argv) : QApplication(argc, argv) { installQtJapanese(); }
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace common
