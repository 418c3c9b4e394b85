// Every modal window of the platform gives the activation back to the window
// it was opened over when it closes, so that the box the caller sends the
// focus to next is entered for real and the box left runs its leave rule;
// what is left of the click that opened or closed one, or of the held key
// that closed one, reaches nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include "platform/colourdialog.h"
#include "platform/forms_pickwindow.h"
#include "platform/heldkeys.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/report/output.h"
#include "platform/report/pagemodel.h"
#include "platform/report/preview.h"
#include "testsupport/testsupport.h"

namespace {

class EmptyPickWindow : public platform::forms::PickWindow {
 public:
  EmptyPickWindow()
      : PickWindow(platform::forms::pickWindowForm("窓", "窓", 3000, 2000, QRect(120, 120, 2000, 375), "見出し")) {
    form().setKeyPreview([this](int key, Qt::KeyboardModifiers) {
      if (key == 27) form().unload();
      return key == 27;
    });
  }

 protected:
  void load() override {}
};

// A pick-up window closed by its 戻る button or by Esc.
class ReturnPickWindow : public platform::forms::PickWindow {
 public:
  ReturnPickWindow() : PickWindow(withReturnButton()) {
    QObject::connect(form().control<QPushButton>("ReturnB"), &QPushButton::clicked, &form(),
                     [this] { form().unload(); });
    form().setKeyPreview([this](int key, Qt::KeyboardModifiers) {
      if (key == 27) form().unload();
      return key == 27;
    });
  }

 protected:
  void load() override {}

 private:
  static platform::forms::FormSpec withReturnButton() {
    auto spec = platform::forms::pickWindowForm("窓", "窓", 3000, 2000, QRect(120, 120, 2000, 375), "見出し");
    spec.controls.push_back(
        platform::forms::control("ReturnB", platform::forms::Kind::CommandButton, 120, 900, 1000, 400, "戻る"));
    return spec;
  }
};

// A button of the window under the modal one that counts the clicks and the
// keys it takes.
class Taker : public QPushButton {
 public:
  Taker() { connect(this, &QPushButton::clicked, this, [this] { ++clicks; }); }
  int clicks = 0;
  int keys = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    ++keys;
    event->accept();
  }
};

// A screen's function key: taken by the screen's key preview (an application
// filter installed after every rule) before it reaches the box with the
// focus, and what it does done from there.
class FunctionKey : public QObject {
 public:
  FunctionKey(int key, std::function<void()> act) : key_(key), act_(std::move(act)) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    if (static_cast<QKeyEvent*>(event)->key() != key_) return false;
    act_();
    return true;
  }

 private:
  int key_;
  std::function<void()> act_;
};

// A mouse event on the middle of `to`, as if at `global` on the screen (the
// spot a double-click stays on).
void sendMouse(QWidget* to, QEvent::Type type, QPointF global, ulong time) {
  QMouseEvent event(type, QPointF(to->rect().center()), global, Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  event.setTimestamp(time);
  QApplication::sendEvent(to, &event);
}

void sendKey(QWidget* to, QEvent::Type type, int key, bool repeat, ulong time) {
  QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
  event.setTimestamp(time);
  QApplication::sendEvent(to, &event);
}

platform::report::PageModel onePage() {
  platform::report::PageModel model;
  model.pages.emplace_back();
  return model;
}

}  // namespace

TEST(ModalWindows, GiveTheActivationBackWhenTheyClose) {
  const struct {
    const char* name;
    std::function<void()> open;
  } windows[] = {
      {"message box",
       [] {
         platform::setMsgBoxResponder(nullptr);
         platform::msgBox(QStringLiteral("確認"));
         platform::setMsgBoxResponder(
             [](const platform::MsgBoxCall& call) { return testsupport::msgBoxes().answer(call); });
       }},
      {"pick-up window", [] { EmptyPickWindow().exec(); }},
      {"preview", [] { platform::report::showPreview(onePage(), QApplication::activeWindow()); }},
      {"printer choice",
       [] { platform::report::printReport(onePage(), true, QApplication::activeWindow()); }},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    testsupport::expectModalReturn(w.open);
  }
}

// What is left of the input that closed a modal window goes no further, and
// a key held down since before one opened does not answer it. Keys are the
// held-key rule's, which every program installs; clicks are the modal
// windows' own.
class ModalInput : public ::testing::Test {
 protected:
  struct Window {
    const char* name;
    std::function<void()> open;
    int closingKey;
    std::function<QPushButton*(QWidget* modal)> answer;  // the button that closes it
  };
  static constexpr ulong caseApart = 10000;  // far enough for no double-click between cases

  void SetUp() override {
    platform::installHeldKeyRule(*qApp);
    platform::installSecondClickRule();
    platform::setMsgBoxResponder(nullptr);
    (new QVBoxLayout(&screen_))->addWidget(under_);
    screen_.show();
    QApplication::setActiveWindow(&screen_);
  }
  void TearDown() override {
    platform::setMsgBoxResponder(
        [](const platform::MsgBoxCall& call) { return testsupport::msgBoxes().answer(call); });
  }
  // The window's key goes where the window system sends it: to the modal
  // window's focus.
  static QWidget* modalKeyTarget() {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == modal ? focus : modal;
  }
  QPointF spot() const { return under_->mapToGlobal(QPointF(under_->rect().center())); }

  static QPushButton* itsButton(QWidget* modal) { return modal->findChild<QPushButton*>(); }
  static QPushButton* itsOk(QWidget* modal) {
    return modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  }
  // Presses and releases `button`, at `time` (a press and its double-click
  // event when `second`).
  void click(QWidget* button, ulong time, bool second = false) {
    sendMouse(button, QEvent::MouseButtonPress, spot(), time);
    if (second) sendMouse(button, QEvent::MouseButtonDblClick, spot(), time);
    sendMouse(button, QEvent::MouseButtonRelease, spot(), time + 60);
  }

  const Window windows_[3] = {
      {"message box", [] { platform::msgBox(QStringLiteral("伝票を読み込みますか？")); }, Qt::Key_Return, itsButton},
      {"pick-up window", [] { ReturnPickWindow().exec(); }, Qt::Key_Escape, itsButton},
      {"colour dialog", [] { platform::chooseColour(Qt::white); }, Qt::Key_Escape, itsOk},
  };
  QWidget screen_;
  Taker* under_ = new Taker;
  ulong now_ = 100000;
};

TEST_F(ModalInput, AKeyHeldSinceBeforeTheyOpenedDoesNotAnswerThem) {
  for (const auto& w : windows_) {
    SCOPED_TRACE(w.name);
    bool stayed = false;
    QTimer::singleShot(20, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      QWidget* to = modalKeyTarget();
      sendKey(to, QEvent::KeyPress, w.closingKey, true, now_);
      sendKey(to, QEvent::KeyRelease, w.closingKey, false, now_ + 40);
      sendKey(to, QEvent::KeyPress, w.closingKey, false, now_ + 40);
      stayed = QApplication::activeModalWidget() == modal && modal->isVisible();
      sendKey(to, QEvent::KeyRelease, w.closingKey, false, now_ + 100);
      sendKey(to, QEvent::KeyPress, w.closingKey, false, now_ + 300);
    });
    w.open();
    EXPECT_TRUE(stayed);
    sendKey(under_, QEvent::KeyRelease, w.closingKey, false, now_ + 360);
    now_ += caseApart;
  }
}

// Closed by the first click of a double-click on its button: the second
// click reaches neither the question that follows nor the window under it;
// a click of its own does.
TEST_F(ModalInput, TheSecondClickOfTheDoubleClickThatClosedThemReachesNothing) {
  for (const auto& w : windows_) {
    SCOPED_TRACE(w.name);
    under_->clicks = 0;
    QTimer::singleShot(20, [&] { click(w.answer(QApplication::activeModalWidget()), now_); });
    w.open();
    click(under_, now_ + 150, true);
    EXPECT_EQ(under_->clicks, 0);
    click(under_, now_ + 2000);
    EXPECT_EQ(under_->clicks, 1);
    now_ += caseApart;
  }
}

// Opened on the release of a click on a frame, which passes the release on to
// its parent once the window has closed (as a frame of a slip screen does):
// that late pass is not the clerk's last click, and the second click of the
// double-click that closed the window still reaches nothing (it reopened the
// option window lying under the tax window's buttons).
TEST_F(ModalInput, TheSecondClickAfterAWindowOpenedOnAFramesReleaseReachesNothing) {
  class OpensOnRelease : public QWidget {
   protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
      ReturnPickWindow().exec();
      event->ignore();
    }
  };
  auto* frame = new OpensOnRelease;
  screen_.layout()->addWidget(frame);
  QTimer::singleShot(20, [&] { click(itsButton(QApplication::activeModalWidget()), now_ + 1000); });
  click(frame, now_);
  click(under_, now_ + 1150, true);
  EXPECT_EQ(under_->clicks, 0);
  click(under_, now_ + 3000);
  EXPECT_EQ(under_->clicks, 1);
}

// Closed by a key held down: its repeats do not reach the window under it,
// whether the window system marks them or sends each as a release and a
// press at the same moment; the key pressed again does.
TEST_F(ModalInput, TheRepeatsOfTheKeyThatClosedThemReachNothing) {
  for (const auto& w : windows_) {
    SCOPED_TRACE(w.name);
    under_->keys = 0;
    QTimer::singleShot(20, [&] { sendKey(modalKeyTarget(), QEvent::KeyPress, w.closingKey, false, now_); });
    w.open();
    for (ulong repeat = 1; repeat <= 3; ++repeat) {
      sendKey(under_, QEvent::KeyRelease, w.closingKey, true, now_ + 500 + repeat * 40);
      sendKey(under_, QEvent::KeyPress, w.closingKey, true, now_ + 500 + repeat * 40);
    }
    sendKey(under_, QEvent::KeyRelease, w.closingKey, false, now_ + 700);
    sendKey(under_, QEvent::KeyPress, w.closingKey, false, now_ + 700);
    EXPECT_EQ(under_->keys, 0);
    sendKey(under_, QEvent::KeyRelease, w.closingKey, false, now_ + 740);
    sendKey(under_, QEvent::KeyPress, w.closingKey, false, now_ + 900);
    EXPECT_EQ(under_->keys, 1);
    sendKey(under_, QEvent::KeyRelease, w.closingKey, false, now_ + 960);
    now_ += caseApart;
  }
}

// Opened by the first click of a double-click (a dialog that comes up under
// the pointer): the second click, landing on its button, does not answer it;
// a click of the clerk's own once it shows does. Opened by a key, a quick
// click after an earlier one is the clerk's own.
TEST_F(ModalInput, TheSecondClickOfTheDoubleClickThatOpenedThemReachesNothing) {
  const struct {
    const char* how;
    bool byClick;
  } openings[] = {{"by a click", true}, {"by a key after a click", false}};
  for (const auto& w : windows_) {
    for (const auto& opening : openings) {
      SCOPED_TRACE(std::string(w.name) + " " + opening.how);
      bool stayed = false;
      bool closed = false;
      QTimer::singleShot(20, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        click(w.answer(modal), now_ + 150, opening.byClick);
        stayed = QApplication::activeModalWidget() == modal;
        if (stayed) click(w.answer(modal), now_ + 1500);
        closed = QApplication::activeModalWidget() != modal;
        if (!closed) sendKey(modalKeyTarget(), QEvent::KeyPress, Qt::Key_Escape, false, now_ + 3000);
      });
      if (opening.byClick) {
        QObject opener;
        QObject::connect(under_, &QPushButton::clicked, &opener, w.open);
        click(under_, now_);
      } else {
        click(under_, now_ - 100);
        under_->setFocus();
        const FunctionKey f2(Qt::Key_F2, w.open);
        QTest::keyClick(screen_.windowHandle(), Qt::Key_F2);  // as the window system brings it
      }
      EXPECT_EQ(stayed, opening.byClick);
      EXPECT_TRUE(closed);
      now_ += caseApart;
    }
  }
}

// A modal window minimised through the window manager's title-bar button
// comes back: minimised, nothing would show it again, and the screen under it
// would take no key or click.
TEST_F(ModalInput, AMinimisedOneComesBack) {
  for (const auto& w : windows_) {
    SCOPED_TRACE(w.name);
    bool minimised = false, back = false;
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_TRUE(modal);
      modal->setWindowState(modal->windowState() | Qt::WindowMinimized);
      minimised = modal->isMinimized();
      QTimer::singleShot(50, [&, modal = QPointer<QWidget>(modal)] {
        ASSERT_TRUE(modal);
        back = modal->isVisible() && !modal->isMinimized();
        QPushButton* button = w.answer(modal);
        if (button) button->click();
      });
    });
    w.open();
    EXPECT_TRUE(minimised);
    EXPECT_TRUE(back);
  }
}
