/*
 * Builds the version-check window from a fixed design and wires it to the VersionCheck model. The
 * two option buttons choose the mode, and the check button runs the model's check on a left click;
 * a right-button release, caught by an event filter, runs it with the right-button flag. Each path
 * reads the mode from the options first, so the model's look matches the selection, and then
 * copies the model's caption and colour onto the button. The constructor builds the frame, but
 * load() must pass its start checks before the frame starts. The frame unloads the window when the
 * check asks for it.
 */
#include "services/versioncheckwindow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

#include "common/application.h"
#include "common/frame.h"
#include "common/frame_checks.h"
#include "common/frame_registry.h"
#include "common/geometry.h"
#include "common/toolwindow.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/screenplace.h"

namespace services {
namespace {

using namespace platform::forms;

const QString kProgramKey = QStringLiteral("versioncheck");
// Swallowed by the filter given to the frame, together with F12.
constexpr int kF4 = 115;  // Windows key code

common::FrameVariant variant() {
  common::FrameVariant v = common::toolVariant();
  v.checks = common::StartChecks::None;  // made by load() in their own order
  // Unloading hands the menu handshake back; the menu is not shown again.
  v.closeDatabases = [] { common::regSave(common::RegKey::Rreturn, QStringLiteral("Menu")); };
  return v;
}

}  // namespace

FormSpec VersionCheckWindow::spec() {
  FormSpec s;
  s.name = QStringLiteral("VersionCheck");
  s.caption = QStringLiteral("新バージョンチェック");
  s.width = 5640;
  s.height = 4200;
  // The title repeats the window caption in a larger bold font.
  Control title = control("Label1", Kind::Label, 240, 180, 5160, 420, QStringLiteral("新バージョンチェック"));
  title.fontSize = 14;
  title.bold = true;
  Control check = control("Command1", Kind::CommandButton, 360, 840, 4200, 720,
                          QStringLiteral("バージョンをチェック ＆ ダウンロード"), "Frame2", 2);
  check.fontSize = 11;
  s.controls = {
      title,
      control("Frame1", Kind::Frame, 240, 720, 5160, 2520, QStringLiteral("バージョンチェック")),
      control("Frame2", Kind::Frame, 240, 360, 4680, 1920, QStringLiteral("ダウンロードファイル"), "Frame1"),
      control("Option1(0)", Kind::OptionButton, 360, 360, 2040, 300, QStringLiteral("修正アップデート"), "Frame2", 0),
      control("Option1(1)", Kind::OptionButton, 2520, 360, 2040, 300, QStringLiteral("フルパッケージ"), "Frame2", 1),
      check,
      control("HelpB", Kind::CommandButton, 240, 3420, 1440, 540, QStringLiteral("ヘルプ F1"), QString(), 3),
      control("CBend", Kind::CommandButton, 3960, 3420, 1440, 540, QStringLiteral("終了 ESC"), QString(), 4),
  };
  return s;
}

VersionCheckWindow::VersionCheckWindow() : form_(std::make_unique<Form>(spec())) {
  common::makeToolWindow(*form_);
  form_->control<QLabel>("Label1")->setAlignment(Qt::AlignCenter);
  // The update option starts checked, so the Mode_SetP call at the end of the constructor sets
  // Mode::Update and its look before the window is first shown.
  form_->control<QRadioButton>("Option1(0)")->setChecked(true);

  // F4 and F12 do nothing, also when the help key is set to one of them.
  frame_ = common::frameToolWindow(*form_, kProgramKey, variant(),
                                   [](int code) { return code == kF4 || code == platform::vk::F12; },
                                   QStringLiteral("HelpB"), QStringLiteral("CBend"));
  auto* command = form_->control<QAbstractButton>("Command1");
  // Only left clicks arrive through clicked; the right button is handled in eventFilter.
  connect(command, &QAbstractButton::clicked, this, [this] { Command1_MouseUp(false); });
  command->installEventFilter(this);
  for (const char* option : {"Option1(0)", "Option1(1)"})
    connect(form_->control<QAbstractButton>(option), &QAbstractButton::clicked, this, &VersionCheckWindow::Mode_SetP);
  // Each activation refreshes the mode and the look from the options.
  connect(form_.get(), &Form::activated, this, [this] { Mode_SetP(); });
  Mode_SetP();
}

VersionCheckWindow::~VersionCheckWindow() = default;

bool VersionCheckWindow::load() {
  // The conditions short-circuit, so a failed check skips the ones after it: the instance lock is
  // not taken when the registry is unreadable.
  if (!common::registryReadable(kProgramKey) || !common::singleInstance(kProgramKey, lock_) ||
      !common::programFolderKnown() || !common::rightVersion(kProgramKey)) {
    // The program ends here and the frame never starts, which is why the caller gets false.
    common::endAtOnce();
    return false;
  }
  return frame_->start();
}

void VersionCheckWindow::show() {
  // The form is centred after it is shown.
  form_->show();
  platform::centreOnScreen(*form_);
}

bool VersionCheckWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
    Command1_MouseUp(true);
  // The release is passed on rather than consumed, so the button still handles it as usual.
  return QObject::eventFilter(watched, event);
}

void VersionCheckWindow::Mode_SetP() {
  model_.setMode(form_->control<QAbstractButton>("Option1(0)")->isChecked() ? VersionCheck::Mode::Update
                                                                           : VersionCheck::Mode::FullPackage);
  model_.modeSet();
  showLook();
}

void VersionCheckWindow::showLook() {
  auto* command = form_->control<QAbstractButton>("Command1");
  command->setText(model_.look().caption);
  applyColours(command, kDefaultColour, model_.look().bgr);
}

void VersionCheckWindow::Command1_MouseUp(bool rightButton) {
  // The mode is re-read from the options first, so the check never runs with a stale mode.
  Mode_SetP();
  const bool unload = model_.check(rightButton);
  // The look is shown again because the check may change the caption or colour.
  showLook();
  // The unload comes after the look is updated, so the last state is shown before the screen goes.
  if (unload) frame_->unloadMe();
}

int versionCheckMain(int argc, char** argv) {
  return common::runWindowProgram(argc, argv, kProgramKey, [] { return std::make_unique<VersionCheckWindow>(); });
}

}  // namespace services
