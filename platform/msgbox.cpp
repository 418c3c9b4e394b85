#include "platform/msgbox.h"

#include "platform/db.h"
#include "platform/keys.h"
#include "platform/modal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
namespace {

QString& titleStore() {
  static QString title;
  return title;
}

int& shownCount() {
  static int shown = 0;
  return shown;
}

MsgBoxResponder& responderStore() {
  static MsgBoxResponder responder;
  return responder;
}

std::vector<int> answersOf(int buttons) {
  switch (buttons) {
    case mb::OkCancel: return {mb::Ok, mb::Cancel};
    case mb::AbortRetryIgnore: return {mb::Abort, mb::Retry, mb::Ignore};
    case mb::YesNoCancel: return {mb::Yes, mb::No, mb::Cancel};
    case mb::YesNo: return {mb::Yes, mb::No};
    case mb::RetryCancel: return {mb::Retry, mb::Cancel};
    default: return {mb::Ok};
  }
}

QString captionOf(int answer) {
  switch (answer) {
    case mb::Ok: return QStringLiteral("OK");
    case mb::Cancel: return QStringLiteral("キャンセル");
    case mb::Abort: return QStringLiteral("中止(&A)");
    case mb::Retry: return QStringLiteral("再試行(&R)");
    case mb::Ignore: return QStringLiteral("無視(&I)");
    case mb::Yes: return QStringLiteral("はい(&Y)");
    case mb::No: return QStringLiteral("いいえ(&N)");
  }
  return {};
}

QMessageBox::Icon qtIcon(int icon) {
  switch (icon) {
    case mb::Critical: return QMessageBox::Critical;
    case mb::Question: return QMessageBox::Question;
    case mb::Exclamation: return QMessageBox::Warning;
    case mb::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

// Keeps the box at least as wide as its title bar needs: the title in the
// window manager's (often larger, bold) title font, the window icon before
// it and the title bar's buttons after it. Qt sizes the box for its text and
// buttons only, so a long title was cut to its first character.
void makeRoomForTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(msgBoxTitleWidth(box.windowTitle()), 0, QSizePolicy::Fixed,
                                QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

int& typeAheadKept() {
  static int kept = 0;
  return kept;
}

// The keys queued before a box opens (see TypeAheadKept), taken off the
// queue and typed again after it. Mouse presses queued meanwhile are
// dropped, as the box would drop them, and no shortcut runs for a key taken.
class TypeAhead : public QObject {
 public:
  TypeAhead() {
    typedAt_ = QApplication::focusWidget();
    if (!typedAt_) return;
    qApp->installEventFilter(this);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
  }
  // Types the keys taken again once the work that showed the box is done
  // and the window they were typed in is active again.
  void giveBack() {
    if (taken_.empty()) return;
    typeWhenActive(std::make_shared<std::vector<std::unique_ptr<QEvent>>>(std::move(taken_)), typedAt_,
                   kActivationTries, 0);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && !standsForAButton(key->key())) taken_.emplace_back(event->clone());
        return true;
      }
      case QEvent::InputMethod: taken_.emplace_back(event->clone()); return true;
      case QEvent::ShortcutOverride: event->accept(); return true;  // no shortcut runs meanwhile
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel: return true;
      default: return false;
    }
  }

 private:
  using Keys = std::shared_ptr<std::vector<std::unique_ptr<QEvent>>>;
  // A function key or Esc stands for one of the screen's buttons (save,
  // delete, end). Pressed before the clerk read the box, it is not pressed
  // again after it: what it asks for waits for a press made after the box.
  static bool standsForAButton(int key) { return isFunctionKey(key) || key == Qt::Key_Escape; }
  // The window manager gives the window back its activation after the box
  // a moment later: a second at most is waited for.
  static constexpr int kActivationTries = 50;
  static constexpr int kActivationWaitMs = 20;

  static void typeWhenActive(Keys keys, QPointer<QWidget> at, int tries, int waitMs) {
    QTimer::singleShot(waitMs, qApp, [keys, at, tries] {
      if (!at || at->window()->focusWidget() != at) return;
      if (!at->window()->isActiveWindow()) {
        // Another box of the same work showing meanwhile is not counted.
        const int left = QApplication::activeModalWidget() ? tries : tries - 1;
        if (left > 0) typeWhenActive(keys, at, left, kActivationWaitMs);
        return;
      }
      for (const auto& key : *keys) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != at->window()) return;
        // Keys typed on into a command button would press it (Enter, Space)
        // as its function key would: the rest waits for the clerk.
        if (qobject_cast<QPushButton*>(focus)) return;
        const std::unique_ptr<QEvent> copy(key->clone());
        QCoreApplication::sendEvent(focus, copy.get());
      }
    });
  }

  QPointer<QWidget> typedAt_;
  std::vector<std::unique_ptr<QEvent>> taken_;
};

int showReal(const MsgBoxCall& call) {
  std::optional<TypeAhead> typed;
  if (typeAheadKept() > 0) typed.emplace();
  const ModalOwner owner;
  QMessageBox box(qtIcon(call.icon), call.title, call.text, QMessageBox::NoButton, owner.window());
  const auto answers = answersOf(call.buttons);
  std::vector<QPushButton*> buttons;
  for (int a : answers) buttons.push_back(box.addButton(captionOf(a), QMessageBox::AcceptRole));
  box.setDefaultButton(buttons.at(std::min<size_t>(call.defaultButton, buttons.size()) - 1));
  const int cancel = call.cancelAnswer();
  for (size_t i = 0; i < answers.size(); ++i)
    if (answers[i] == cancel) box.setEscapeButton(buttons[i]);
  makeRoomForTitle(box);
  box.exec();
  if (typed) typed->giveBack();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return answers[i];
  return cancel;
}

}  // namespace

int msgBoxTitleWidth(const QString& title) {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * 1.25);
  constexpr int kIconAndButtons = 160;
  return QFontMetrics(font).horizontalAdvance(title) + kIconAndButtons;
}

int MsgBoxCall::defaultAnswer() const {
  const auto answers = answersOf(buttons);
  return answers.at(std::min<size_t>(std::max(defaultButton, 1), answers.size()) - 1);
}

int MsgBoxCall::cancelAnswer() const {
  switch (buttons) {
    case mb::OkOnly: return mb::Ok;
    case mb::YesNo: return mb::No;
    case mb::AbortRetryIgnore: return mb::Abort;
    default: return mb::Cancel;
  }
}

int msgBox(const QString& text, int style, const QString& title) {
  MsgBoxCall call;
  call.text = text;
  call.title = title.isEmpty() ? applicationTitle() : title;
  call.buttons = style & 7;
  call.icon = style & 0x70;
  call.defaultButton = (style & 0x300) / 256 + 1;
  settleWriteGroups();
  ++shownCount();
  if (responderStore()) return responderStore()(call);
  return showReal(call);
}

int msgBoxesShown() { return shownCount(); }

void procedureBox(const QString& procedure, const QString& text, int icon) {
  msgBox(text, mb::OkOnly | icon, procedure + QStringLiteral(" ﾌﾟﾛｼｰｼﾞｬｰ"));
}

TypeAheadKept::TypeAheadKept() { ++typeAheadKept(); }

TypeAheadKept::~TypeAheadKept() { --typeAheadKept(); }

void setApplicationTitle(const QString& title) { titleStore() = title; }

QString applicationTitle() {
  if (!titleStore().isEmpty()) return titleStore();
  return QCoreApplication::applicationName();
}

void setMsgBoxResponder(MsgBoxResponder responder) { responderStore() = std::move(responder); }

}  // namespace platform
