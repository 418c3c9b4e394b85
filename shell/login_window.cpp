/*
 * Shows the login form and turns its outcome into one LauncherEnd. OK, or Enter anywhere, passes
 * the typed password to Launcher::ok(). If that returns None, the window stays open with the text
 * selected. Any other result is recorded by finish(), and then the form unloads. Cancel, Esc or
 * closing the window also unload it, and the unload handler reports Cancelled. Because finish()
 * keeps only the first end, the Cancelled that follows an accepted OK is ignored.
 */
#include "shell/login_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/clock.h"
#include "platform/keys.h"

namespace shell {
namespace {

using namespace platform::forms;

FormSpec loginSpec() {
  FormSpec f;
  f.name = QStringLiteral("Login");
  f.caption = QStringLiteral("ﾛｸﾞｵﾝ");
  f.width = 4185;
  f.height = 1545;
  f.controls = {
      control(QStringLiteral("lblLabels(0)"), Kind::Label, 105, 180, 1185, 270, QStringLiteral("ﾕｰｻﾞｰ名(&U):")),
      control(QStringLiteral("txtUserName"), Kind::TextBox, 1290, 135, 2685, 345, {}, {}, 0),
      control(QStringLiteral("lblLabels(1)"), Kind::Label, 105, 570, 1185, 270, QStringLiteral("ﾊﾟｽﾜｰﾄﾞ(&P):")),
      control(QStringLiteral("txtPassword"), Kind::TextBox, 1290, 525, 2685, 345, {}, {}, 1),
      control(QStringLiteral("cmdOK"), Kind::CommandButton, 495, 1020, 1140, 390, QStringLiteral("OK"), {}, 2),
      control(QStringLiteral("cmdCancel"), Kind::CommandButton, 2100, 1020, 1140, 390, QStringLiteral("ｷｬﾝｾﾙ"), {}, 3),
  };
  return f;
}

// Every character shows as "*"; the input method stays off.
void maskPassword(QLineEdit* box) {
  box->setEchoMode(QLineEdit::Password);
  box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
  box->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
}

}  // namespace

LoginWindow::LoginWindow(Launcher& launcher)
    : launcher_(launcher), form_(std::make_unique<Form>(loginSpec())) {
  // A dialog with only a title bar and a close button, held at its fixed size.
  form_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  form_->setFixedSize(form_->size());
  const QSize screen = platform::screenSize();
  // Centred by integer division, like the other windows; a window wider than the screen gets a
  // negative x.
  form_->move((screen.width() - form_->width()) / 2, (screen.height() - form_->height()) / 2);

  userName_ = form_->control<QLineEdit>(QStringLiteral("txtUserName"));
  password_ = form_->control<QLineEdit>(QStringLiteral("txtPassword"));
  maskPassword(password_);
  // The buddies let the &U and &P mnemonics of the labels move focus into the boxes.
  form_->control<QLabel>(QStringLiteral("lblLabels(0)"))->setBuddy(userName_);
  form_->control<QLabel>(QStringLiteral("lblLabels(1)"))->setBuddy(password_);

  auto* ok = form_->control<QPushButton>(QStringLiteral("cmdOK"));
  auto* cancel = form_->control<QPushButton>(QStringLiteral("cmdCancel"));
  connect(ok, &QPushButton::clicked, this, &LoginWindow::onOk);
  // Cancel unloads the form directly; the unload handler turns that into Cancelled.
  connect(cancel, &QPushButton::clicked, form_.get(), &Form::unload);
  form_->setCancelButton(cancel);
  // Enter clicks OK from any control. Every other key returns false and reaches the focused
  // control as usual.
  form_->setKeyPreview([ok](int code, Qt::KeyboardModifiers) {
    if (code != platform::vk::Return) return false;
    ok->click();
    return true;
  });
  connect(form_.get(), &Form::activated, this, &LoginWindow::onActivated);
  form_->setUnloadHandler([this] { finish(LauncherEnd::Cancelled); });
}

LoginWindow::~LoginWindow() = default;

void LoginWindow::show() { form_->show(); }

void LoginWindow::onActivated() {
  // The user name is read again on every activation, not just once.
  userName_->setText(LoginCheck::userName());
  password_->setFocus();
}

void LoginWindow::onOk() {
  const LauncherEnd how = launcher_.ok(password_->text());
  if (how == LauncherEnd::None) {
    password_->setFocus();
    // The cursor goes to 0 and the whole text is selected, so the next try overwrites the wrong
    // password.
    password_->setCursorPosition(0);
    password_->selectAll();
    return;
  }
  // finish() must come before unload(). In the other order the unload handler would record
  // Cancelled first, and the real result would be dropped.
  finish(how);
  form_->unload();
}

// The first way the window ends is the one that counts.
void LoginWindow::finish(LauncherEnd how) {
  if (ended_ != LauncherEnd::None) return;
  ended_ = how;
  // The typed password is cleared once the window has ended.
  password_->clear();
  emit finished(how);
}

}  // namespace shell
