#pragma once
// The application object of every program. No error crosses an event
// handler: an exception that escapes one shows the procedure box (number,
// CR, description, titled after the control it happened on) and the program
// goes on, as a trapped procedure does.
#include <QApplication>

#include <functional>

namespace common {

// Runs one event delivery; an exception it throws shows the procedure box
// and the delivery counts as not handled.
bool deliverTrapped(QObject* receiver, const std::function<bool()>& delivery);

class Application : public QApplication {
 public:
  Application(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace common
