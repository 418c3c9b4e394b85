#pragma once
// The application object of every program. No error crosses an event
// handler: the form builder's bindings (platform/forms_events.h) catch what a
// handler throws and show the procedure box under the handler's name; as a
// last resort, an exception that escapes any other event shows the box
// titled after the control it happened on, and the program goes on.
#include <QApplication>

#include <functional>
#include <memory>
#include <type_traits>

#include "platform/msgbox.h"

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

// The program of one window: the application, the title its message boxes
// carry, then the window that `make` builds (a pointer to something with
// load() and show()). A load that ends the program ends it with `endedCode`;
// otherwise the window shows and the program runs until it closes.
template <class Make>
int runWindowProgram(int argc, char** argv, const QString& title, Make make, int endedCode = 0) {
  Application app(argc, argv);
  platform::setApplicationTitle(title);
  const auto window = make();
  if (!window->load()) return endedCode;
  window->show();
  return app.exec();
}

// The same for a screen that `make` builds (a pointer to something with
// start() and form()): its start is the load, its form is shown, and a start
// that ends the program ends it with 1.
template <class Make>
int runScreenProgram(int argc, char** argv, const QString& title, Make make) {
  using Screen = std::remove_reference_t<decltype(*make())>;
  struct Run {
    std::unique_ptr<Screen> screen;
    bool load() { return screen->start(); }
    void show() { screen->form().show(); }
  };
  return runWindowProgram(
      argc, argv, title, [&make] { return std::make_unique<Run>(Run{make()}); }, 1);
}

}  // namespace common
