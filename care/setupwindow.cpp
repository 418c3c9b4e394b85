#include "care/setupwindow.h"

#include "common/application.h"
#include "common/geometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "care/setupdatabases.h"
#include "care/setupsequence.h"
#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/msgbox.h"

namespace care {
namespace {

using namespace platform::forms;

// These must be the labels spec() builds with label(), since the constructor looks each one up by
// name to centre and frame it.
const char* const kLabels[] = {"Label12", "Label1", "Label3"};

// The three labels: centred text in a box on the tool-tip colour.
Control label(const QString& name, const QString& parent, int left, int top, int width, int height) {
  Control c = withFont(control(name, Kind::Label, left, top, width, height, QString(), parent),
                       QStringLiteral("ＭＳ Ｐゴシック"), 11.25);
  c.backColour = platform::toolTipBgr();
  return c;
}

Control button(const QString& name, const QString& caption, int left, int tabIndex) {
  // All three buttons share one top and size and differ only in left edge and tab order, so the
  // removal button takes the first tab stop.
  Control c = control(name, Kind::CommandButton, left, 300, 855, 735, caption, QString());
  c.tabIndex = tabIndex;
  return c;
}

}  // namespace

FormSpec SetupWindow::spec() {
  FormSpec s;
  s.name = QStringLiteral("inst");
  s.caption = kSetupTitle;
  s.width = 8595;
  s.height = 2415;
  s.controls = {
      control("Frame1", Kind::Frame, 300, 180, 4875, 2025, QStringLiteral("ユーザー情報"), QString()),
      label("Label12", "Frame1", 420, 240, 3885, 345),
      label("Label1", "Frame1", 990, 780, 2355, 315),
      control("Text1", Kind::TextBox, 300, 1470, 4215, 270, QString(), "Frame1"),
      label("Label3", QString(), 5940, 1200, 1815, 315),
      button(QStringLiteral("削除"), QStringLiteral("DB 削除"), 5400, 0),
      button("NewB", QStringLiteral("登　録"), 6480, 1),
      button("EndB", QStringLiteral("終了"), 7560, 2),
  };
  return s;
}

// The form must exist before the loop can find its controls, and bindLabels runs last, once every
// control and handler is in place.
SetupWindow::SetupWindow(SetupContext& context) : context_(context), form_(std::make_unique<Form>(spec())) {
  for (const char* name : kLabels) {
    auto* l = form_->control<QLabel>(name);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
  }
  // The data folder is shown for reading only.
  form_->control("Text1")->setEnabled(false);
  // The close box is refused; the buttons end the program.
  form_->setQueryUnload([](UnloadMode mode) { return mode == UnloadMode::User; });
  // This is the only place finished is emitted, so any way the form unloads ends the program.
  form_->setUnloadHandler([this] { emit finished(); });
  connect(form_->control<QAbstractButton>("NewB"), &QAbstractButton::clicked, this, &SetupWindow::NewB_Click);
  connect(form_->control<QAbstractButton>("削除"), &QAbstractButton::clicked, this, &SetupWindow::removeClick);
  connect(form_->control<QAbstractButton>("EndB"), &QAbstractButton::clicked, this, &SetupWindow::EndB_Click);
  connect(form_.get(), &Form::activated, this, &SetupWindow::Form_Activate);
  bindLabels();
}

SetupWindow::~SetupWindow() = default;

void SetupWindow::bindLabels() {
  form_->control<QLabel>("Label12")->setText(context_.machine.computerName);
  form_->control<QLabel>("Label1")->setText(context_.machine.userName);
  form_->control<QLabel>("Label3")->setText(setUpStateText());
  form_->control<QLineEdit>("Text1")->setText(context_.folders.data);
  // Removal is offered only when isInstalled() says there is something to remove.
  form_->control("削除")->setVisible(isInstalled());
}

void SetupWindow::show() {
  form_->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
  // The size is fixed only after the flags are set, so the size the form has at that point is the
  // one it keeps.
  form_->setFixedSize(form_->size());
  const QSize screen = platform::screenSize();
  // The window is centred by halving the free space; for example, a 1920-pixel screen and a
  // 600-pixel form give a left edge of 660.
  form_->move((screen.width() - form_->width()) / 2, (screen.height() - form_->height()) / 2);
  form_->show();
}

void SetupWindow::Form_Activate() { common::placeToolWindowTop(*form_); }

void SetupWindow::NewB_Click() {
  // The sequence runs attended, so it may ask questions. Its SequenceEnd is ignored, and the
  // window closes whatever the outcome.
  SetupSequence sequence(context_, false);
  sequence.run();
  unload();
}

void SetupWindow::removeClick() {
  // The callback shows the wait cursor while busy and repaints so the change is visible. When
  // removal reports not done, the window stays open.
  const bool done = removeInstallation(context_.folders, [this](bool busy) {
    if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else QGuiApplication::restoreOverrideCursor();
    form_->repaint();
  });
  if (done) unload();
}

void SetupWindow::EndB_Click() { unload(); }

void SetupWindow::unload() { form_->unload(); }

int setupMain(int argc, char** argv) {
  common::Application app(argc, argv);
  platform::setApplicationTitle(QStringLiteral("setup"));
  SetupContext context = SetupContext::compute();
  if (loadSetup(context)) return 0;
  SetupWindow window(context);
  // The quit is queued, so it runs from the event loop after the form's unload has returned rather
  // than inside it.
  QObject::connect(&window, &SetupWindow::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  window.show();
  return app.exec();
}

}  // namespace care
