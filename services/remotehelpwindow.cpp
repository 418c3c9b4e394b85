/*
 * Builds the remote-support window from a FormSpec, wraps it in a common::Frame with the tool
 * variant, and connects its three action buttons to the RemoteHelp model. load() runs this
 * program's own start checks before the frame starts. It then sets the default tool folder and
 * shows the state. showState switches between the download button alone and the delete button with
 * the run frame, depending on whether the tool is present. lock_ is the member handed to the
 * single-instance check.
 */
#include "services/remotehelpwindow.h"

#include <QAbstractButton>
#include <QLabel>

#include "common/application.h"
#include "common/frame.h"
#include "common/frame_checks.h"
#include "common/frame_registry.h"
#include "common/geometry.h"
#include "common/toolwindow.h"
#include "platform/msgbox.h"
#include "platform/screenplace.h"

namespace services {
namespace {

using namespace platform::forms;

const QString kProgramKey = QStringLiteral("remotehelp");

common::FrameVariant variant() {
  common::FrameVariant v = common::toolVariant();
  v.checks = common::StartChecks::None;  // made by load() in their own order
  // No help key here, and the close box is not refused, so the window can be closed with it.
  v.helpKey = false;
  v.refuseCloseBox = false;
  return v;
}

// The start checks of remote support, in its order and with its own texts.
bool startChecksPass(platform::InstanceLock& lock) {
  // The checks run in order: registry readable, setup done (AppPrgPath set), single instance, then
  // version. The first one that fails stops the rest.
  if (!common::registryReadable(kProgramKey)) return false;
  if (common::regGet(common::RegKey::AppPrgPath).isEmpty()) {
    platform::msgBox(QStringLiteral("ソフトウェアをセットアップしてから実行してください。"), platform::mb::Critical,
                     kProgramKey);
    return false;
  }
  const QString running = kProgramKey + QStringLiteral(".exe は既に起動されています。\r\n\r\n") +
                          QStringLiteral("詳細は、タスクバーを確認してください。");
  // Because of &&, the version check runs only after the single-instance check has passed.
  return common::singleInstance(kProgramKey, lock, running, kProgramKey) && common::rightVersion(kProgramKey);
}

}  // namespace

FormSpec RemoteHelpWindow::spec() {
  FormSpec s;
  s.name = QStringLiteral("RemoteHelp");
  s.caption = QStringLiteral("遠隔操作");
  s.width = 5400;
  s.height = 3660;
  Control title = control("Label2", Kind::Label, 240, 180, 4920, 420, QStringLiteral("遠隔操作"));
  title.fontSize = 14;
  title.bold = true;
  s.controls = {
      title,
      control("BNew", Kind::CommandButton, 240, 840, 2280, 540, QStringLiteral("ダウンロード"), QString(), 0),
      control("削除", Kind::CommandButton, 2880, 840, 2280, 540, QStringLiteral("遠隔 削除"), QString(), 1),
      control("Label1", Kind::Label, 240, 1500, 4920, 300),
      control("Frame2", Kind::Frame, 240, 1920, 4920, 960, QStringLiteral("遠隔操作内容")),
      control("Command2", Kind::CommandButton, 480, 300, 3960, 480, QStringLiteral("遠隔操作　実行"), "Frame2", 2),
      control("CBend", Kind::CommandButton, 3720, 3060, 1440, 420, QStringLiteral("終了"), QString(), 3),
  };
  return s;
}

RemoteHelpWindow::RemoteHelpWindow() : form_(std::make_unique<Form>(spec())) {
  common::makeToolWindow(*form_);
  form_->control<QLabel>("Label2")->setAlignment(Qt::AlignCenter);
  form_->control("削除")->setToolTip(QStringLiteral("クリックすると、データも削除されます。"));

  frame_ = new common::Frame(*form_, kProgramKey, variant());
  frame_->setOwnKeys([](int) { return true; });  // every key is cleared
  frame_->setCloseButton(form_->control<QAbstractButton>("CBend"));
  connect(form_->control<QAbstractButton>("BNew"), &QAbstractButton::clicked, this, &RemoteHelpWindow::BNew_Click);
  connect(form_->control<QAbstractButton>("Command2"), &QAbstractButton::clicked, this,
          &RemoteHelpWindow::Command2_Click);
  connect(form_->control<QAbstractButton>("削除"), &QAbstractButton::clicked, this, &RemoteHelpWindow::削除_Click);
}

RemoteHelpWindow::~RemoteHelpWindow() = default;

bool RemoteHelpWindow::load() {
  // Failing start checks end the program at once. A frame that fails to start only makes load()
  // return false.
  if (!startChecksPass(lock_)) {
    common::endAtOnce();
    return false;
  }
  if (!frame_->start()) return false;
  // The default folder is set before toolPresent is read. On a first run with an empty PathPrg5,
  // the tool is then looked for under the data folder's "Prg".
  model_.defaultToolFolder();
  showState(model_.toolPresent());
  return true;
}

void RemoteHelpWindow::show() {
  form_->show();
  platform::centreOnScreen(*form_);
}

void RemoteHelpWindow::showState(bool toolPresent) {
  form_->control("BNew")->setVisible(!toolPresent);
  form_->control("削除")->setVisible(toolPresent);
  form_->control("Frame2")->setVisible(toolPresent);
  // Label1 is written only when the tool is present; otherwise it keeps its earlier text.
  if (toolPresent) form_->control<QLabel>("Label1")->setText(model_.downloadDate());
}

void RemoteHelpWindow::BNew_Click() {
  // A cancelled or failed download leaves the buttons as they were.
  if (model_.download()) showState(true);
}

void RemoteHelpWindow::Command2_Click() {
  // The window unloads only after the tool has actually started.
  if (model_.startTool()) frame_->unloadMe();
}

void RemoteHelpWindow::削除_Click() {
  // A deletion that is refused or fails keeps the delete button and run frame shown.
  if (model_.deleteTool()) showState(false);  // the date stays shown
}

int remoteHelpMain(int argc, char** argv) {
  // The window is created through this factory inside runWindowProgram, under the same program key
  // the start checks use.
  return common::runWindowProgram(argc, argv, kProgramKey, [] { return std::make_unique<RemoteHelpWindow>(); });
}

}  // namespace services
