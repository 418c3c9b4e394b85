/*
 * Builds the first-start notice form from a table of controls and lets exec() wait in a local
 * event loop until the form unloads. Construction wires the buttons and the Y/N key preview, and
 * clears the stored answer. A click or key press goes through answer(), which writes ON or OFF and
 * unloads the form; the unload then ends exec().
 */
#include "shell/launcher_notice.h"

#include <QEventLoop>
#include <QPushButton>

#include "common/frame_registry.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/settings.h"
#include "platform/modal.h"

namespace shell {
namespace {

using namespace platform::forms;

constexpr qint64 kBlack = 0;
constexpr qint64 kWhite = 16777215;
constexpr qint64 kTooltipBack = 14811135;  // the desktop's tooltip background
constexpr qint64 kButtonFace = 15790320;
constexpr int kKeyY = 89, kKeyN = 78;

constexpr common::RegKey kFastMsg = common::RegKey::Fast_Msg;

// Text lines share one left edge, width, height and 11-point white text, so each line needs only a
// name, a top and a caption.
Control label(const QString& name, int top, const QString& caption) {
  Control c;
  c.name = name;
  c.kind = Kind::Label;
  c.left = 480;
  c.top = top;
  c.width = 7920;
  c.height = 360;
  c.caption = caption;
  c.fontSize = 11;
  c.foreColour = kWhite;
  return c;
}

// Both buttons sit on one row at the same top; `tab` sets their focus order, はい first.
Control button(const QString& name, int left, const QString& caption, int tab) {
  Control c;
  c.name = name;
  c.kind = Kind::CommandButton;
  c.left = left;
  c.top = 3720;
  c.width = 1800;
  c.height = 600;
  c.caption = caption;
  c.fontSize = 11;
  c.foreColour = kBlack;
  c.backColour = kButtonFace;
  c.tabIndex = tab;
  return c;
}

// The heading starts from the shared label look, then changes its geometry, font and colours so it
// reads dark on a light band above the white lines.
FormSpec noticeSpec() {
  FormSpec f;
  f.name = QStringLiteral("smsg");
  f.width = 8880;
  f.height = 4725;
  f.backColour = kBlack;
  Control heading = label(QStringLiteral("Label1"), 240, QStringLiteral("本ソフトウェア製品、ご使用上の注意"));
  heading.left = 240;
  heading.width = 8400;
  heading.height = 480;
  heading.font = QStringLiteral("ＭＳ ゴシック");
  heading.fontSize = 16;
  heading.bold = true;
  heading.foreColour = kBlack;
  heading.backColour = kTooltipBack;
  f.controls = {
      heading,
      label(QStringLiteral("Label2"), 1020, QStringLiteral("初回AP、起動時、ウイルスソフトにより、正常起動できない場合があります。")),
      label(QStringLiteral("Label3"), 1440, QStringLiteral("※、２回目以降は、正常に起動できます。")),
      label(QStringLiteral("Label4"), 1860, QStringLiteral("また、プログラムや、データが、突然、削除される場合があります。")),
      label(QStringLiteral("Label5"), 2280, QStringLiteral("データのコピーや、例外設定など、適切な、対応をお願いします。")),
      label(QStringLiteral("Label6"), 3000, QStringLiteral("もう一度、このメッセージを表示しますか？。")),
      button(QStringLiteral("Command1"), 2400, QStringLiteral("はい（Y）"), 0),
      button(QStringLiteral("Command2"), 4680, QStringLiteral("いいえ（N）"), 1),
  };
  return f;
}

// Integer division centres the window. For example, a screen 1920 wide and a window 600 wide give
// x = 660. A window larger than the screen gets a negative position.
void centre(QWidget& w) {
  const QSize screen = platform::screenSize();
  w.move((screen.width() - w.width()) / 2, (screen.height() - w.height()) / 2);
}

}  // namespace

// The value is deleted only when it is non-empty, so an unset value is left alone.
void noticeOpened() {
  if (!common::regGet(kFastMsg).isEmpty())
    common::regDelete(kFastMsg);
}

void noticeAnswered(bool showAgain) {
  common::regSave(kFastMsg, showAgain ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

// noticeOpened() runs in the constructor, so the previous answer is gone even if exec() is never
// called.
LauncherNotice::LauncherNotice() : form_(std::make_unique<Form>(noticeSpec())) {
  form_->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  form_->setWindowModality(Qt::ApplicationModal);
  // Fixes the window at the size the table gave it.
  form_->setFixedSize(form_->size());
  centre(*form_);
  auto* yes = form_->control<QPushButton>(QStringLiteral("Command1"));
  auto* no = form_->control<QPushButton>(QStringLiteral("Command2"));
  connect(yes, &QPushButton::clicked, this, [this] { answer(true); });
  connect(no, &QPushButton::clicked, this, [this] { answer(false); });
  // On each activation the focus returns to はい, so Enter and Space answer yes by default.
  connect(form_.get(), &Form::activated, yes, [yes] { yes->setFocus(); });
  form_->setKeyPreview([this](int code, Qt::KeyboardModifiers) { return onKey(code); });
  noticeOpened();
}

LauncherNotice::~LauncherNotice() = default;

void LauncherNotice::exec() {
  const platform::ModalOwner owner;
  QEventLoop loop;
  form_->setUnloadHandler([&loop] { loop.quit(); });
  form_->show();
  // If the form unloaded while it was being shown, nothing would ever quit the loop, so the wait
  // is skipped.
  if (!form_->isUnloaded()) loop.exec();
  // Clears the handler so that a later unload does not reach the loop, which no longer exists once
  // this method returns.
  form_->setUnloadHandler(nullptr);
}

// The answer is saved before the unload, so the value is already stored when exec() returns.
void LauncherNotice::answer(bool showAgain) {
  noticeAnswered(showAgain);
  form_->unload();
}

// Y and N answer; no key reaches a control of the notice.
bool LauncherNotice::onKey(int code) {
  if (code == kKeyY) answer(true);
  else if (code == kKeyN) answer(false);
  return true;
}

}  // namespace shell
