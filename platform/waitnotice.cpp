#include "platform/waitnotice.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>

#include <chrono>
#include <future>
#include <memory>

#include "platform/colours.h"
#include "platform/forms.h"
#include "platform/modal.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using namespace platform::forms;

// Work done within this shows nothing: a save of another program ends in
// milliseconds, and a flash of the notice would only puzzle the clerk.
constexpr auto kQuiet = 150ms;
// How often the windows are painted while the work waits.
constexpr int kStepMs = 30;

// The window the notice goes over: the active one, else any shown; none
// when the program has no window on the screen or this is not the screen's
// thread.
QWidget* windowOnScreen() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return nullptr;
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !w->isMinimized()) return w;
  return nullptr;
}

FormSpec noticeSpec(const QString& caption, const QString& text) {
  FormSpec f;
  f.name = QStringLiteral("WaitNotice");
  f.caption = caption;
  f.width = 5400;
  f.height = 1200;
  Control label = control(QStringLiteral("Label1"), Kind::Label, 240, 240, 4920, 720, text);
  label.backColour = toolTipBgr();
  f.controls = {label};
  return f;
}

// The notice, modal to the whole program (Qt then hands the other windows
// no input at all), the hourglass, and afterwards the window it went over
// active again.
class Notice {
 public:
  Notice(QWidget* over, const QString& text)
      : over_(over), form_(std::make_unique<Form>(noticeSpec(over->windowTitle(), text))) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (auto* label = form_->control<QLabel>("Label1")) {
      label->setAlignment(Qt::AlignCenter);
      label->setWordWrap(true);
    }
    // No close box; a close asked for otherwise is refused until the work is done.
    form_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    form_->setQueryUnload([](UnloadMode mode) { return mode == UnloadMode::User; });
    form_->setWindowModality(Qt::ApplicationModal);
    form_->setFixedSize(form_->size());
    form_->move(over->frameGeometry().center() - form_->rect().center());
    form_->show();
    form_->repaint();
  }
  ~Notice() {
    form_->unload();
    form_.reset();
    QGuiApplication::restoreOverrideCursor();
    giveActivationBack(over_);
  }
  Notice(const Notice&) = delete;
  Notice& operator=(const Notice&) = delete;

 private:
  QPointer<QWidget> over_;
  std::unique_ptr<Form> form_;
};

// Paints the program's windows until the work is done.
void paintUntilDone(const std::future<void>& done) {
  while (done.wait_for(std::chrono::milliseconds(kStepMs)) != std::future_status::ready)
    QApplication::processEvents(QEventLoop::AllEvents, kStepMs);
}

}  // namespace

void waitWithNotice(const QString& notice, const std::function<void()>& work) {
  // The future's end waits for the work, whatever happens here.
  std::future<void> done = std::async(std::launch::async, work);
  if (done.wait_for(kQuiet) != std::future_status::ready) {
    if (QWidget* over = windowOnScreen()) {
      const Notice shown(over, notice);
      paintUntilDone(done);
    }
  }
  done.get();
}

void waitPainting(const std::function<void()>& work) {
  std::future<void> done = std::async(std::launch::async, work);
  if (windowOnScreen()) paintUntilDone(done);
  done.get();
}

}  // namespace platform
