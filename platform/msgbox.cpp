#include "platform/msgbox.h"

#include "platform/db.h"
#include "platform/keys.h"
#include "platform/modal.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputMethodEvent>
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

// Real boxes up now (a box's work may show another over it).
int& openCount() {
  static int open = 0;
  return open;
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
    if (!typedAt_ || !typedAt_->testAttribute(Qt::WA_InputMethodEnabled)) {
      qApp->removeEventFilter(this);
      return;
    }
    awaitInputMethod();
    // What the method still answers while the box is up (the composition it
    // lets go of as the box takes the focus, an answer slower than the wait)
    // was typed before the box too: the box takes no input method.
    answersOnly_ = true;
  }
  ~TypeAhead() override { qApp->removeEventFilter(this); }
  // Types the keys taken again once the work that showed the box is done
  // and the window they were typed in is active again.
  void giveBack() {
    qApp->removeEventFilter(this);
    if (taken_.empty()) return;
    typeWhenActive(std::make_shared<std::vector<std::unique_ptr<QEvent>>>(std::move(taken_)), typedAt_,
                   kActivationTries, 0);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (answersOnly_) {
      if (event->type() != QEvent::InputMethod) return false;
      taken_.emplace_back(event->clone());
      return true;
    }
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && !standsForAButton(key->key())) taken_.emplace_back(event->clone());
        if (quiet_) quiet_->start();
        return true;
      }
      case QEvent::InputMethod:
        taken_.emplace_back(event->clone());
        if (quiet_) quiet_->start();
        return true;
      case QEvent::ShortcutOverride: event->accept(); return true;  // no shortcut runs meanwhile
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel: return true;
      default: return false;
    }
  }

 private:
  // An input method takes the keys typed into its box and answers a moment
  // later over its own connection: what it composed, what it committed and
  // the keys it hands back. Sent on to the window's focus then, its answers
  // would reach the box (which takes no input method) and be lost: they
  // are waited for while the focus is still where they were typed, until
  // none has come for a short while.
  static constexpr int kInputMethodQuietMs = 40;
  static constexpr int kInputMethodMostMs = 400;
  void awaitInputMethod() {
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(kInputMethodQuietMs);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer::singleShot(kInputMethodMostMs, &loop, &QEventLoop::quit);
    quiet_ = &quiet;
    quiet.start();
    loop.exec();
    quiet_ = nullptr;
  }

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
      QPointer<QWidget> composedIn;
      QString composing;
      for (const auto& key : *keys) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != at->window()) break;
        // Keys typed on into a command button would press it (Enter, Space)
        // as its function key would: the rest waits for the clerk.
        if (qobject_cast<QPushButton*>(focus)) break;
        const std::unique_ptr<QEvent> copy(key->clone());
        if (copy->type() == QEvent::InputMethod) {
          composedIn = focus;
          composing = static_cast<QInputMethodEvent*>(copy.get())->preeditString();
        }
        QCoreApplication::sendEvent(focus, copy.get());
      }
      commitComposition(composedIn, composing);
    });
  }

  // The input method ended the composition it had when the box opened (it
  // let go of it as the window lost the focus): what was still being
  // composed is committed as it reads, as a click on another box commits
  // it, never left on show in the box without being part of its text.
  static void commitComposition(QWidget* box, const QString& composing) {
    if (!box || box != QApplication::focusWidget() || composing.isEmpty()) return;
    QInputMethodEvent commit;
    commit.setCommitString(composing);
    QCoreApplication::sendEvent(box, &commit);
  }

  QPointer<QWidget> typedAt_;
  std::vector<std::unique_ptr<QEvent>> taken_;
  QTimer* quiet_ = nullptr;
  bool answersOnly_ = false;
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

QString typedForMessage(const QString& typed, qsizetype room) {
  if (typed.size() <= room) return typed;
  const qsizetype kept = room > 0 && typed.at(room - 1).isHighSurrogate() ? room - 1 : room;
  return typed.left(kept) + u'…';
}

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
  struct Open {
    Open() { ++openCount(); }
    ~Open() { --openCount(); }
  } open;
  return showReal(call);
}

int msgBoxesShown() { return shownCount(); }

bool msgBoxOpen() { return openCount() > 0; }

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
