// Every modal window of the platform gives the activation back to the window
// it was opened over when it closes, so that the box the caller sends the
// focus to next is entered for real and the box left runs its leave rule;
// what is left of the click or the held key that closed one reaches nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include "platform/forms_pickwindow.h"
#include "platform/heldkeys.h"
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
    const testsupport::ModalReturn seen = testsupport::closeModalOver(w.open);
    EXPECT_TRUE(seen.opened);
    EXPECT_TRUE(seen.ownerActive);
    EXPECT_TRUE(seen.firstBoxLeft);
    EXPECT_TRUE(seen.secondBoxEntered);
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
  };
  static constexpr ulong caseApart = 10000;  // far enough for no double-click between cases

  void SetUp() override {
    platform::installHeldKeyRule(*qApp);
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

  const Window windows_[2] = {
      {"message box", [] { platform::msgBox(QStringLiteral("伝票を読み込みますか？")); }, Qt::Key_Return},
      {"pick-up window", [] { ReturnPickWindow().exec(); }, Qt::Key_Escape},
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
    QTimer::singleShot(20, [&] {
      auto* button = QApplication::activeModalWidget()->findChild<QPushButton*>();
      sendMouse(button, QEvent::MouseButtonPress, spot(), now_);
      sendMouse(button, QEvent::MouseButtonRelease, spot(), now_ + 60);
    });
    w.open();
    sendMouse(under_, QEvent::MouseButtonPress, spot(), now_ + 150);
    sendMouse(under_, QEvent::MouseButtonDblClick, spot(), now_ + 150);
    sendMouse(under_, QEvent::MouseButtonRelease, spot(), now_ + 210);
    EXPECT_EQ(under_->clicks, 0);
    sendMouse(under_, QEvent::MouseButtonPress, spot(), now_ + 2000);
    sendMouse(under_, QEvent::MouseButtonRelease, spot(), now_ + 2060);
    EXPECT_EQ(under_->clicks, 1);
    now_ += caseApart;
  }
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
