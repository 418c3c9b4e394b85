// Every modal window of the platform gives the activation back to the window
// it was opened over when it closes, so that the box the caller sends the
// focus to next is entered for real and the box left runs its leave rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include "platform/forms_pickwindow.h"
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

// The input that closed a modal window goes no further: the second click of
// the double-click whose first click closed it, and the repeats of the key
// held down that closed it, reach neither the question that follows nor the
// window under it. A click of its own, or the key pressed again, does. Nor
// does a key held down since before the window opened answer the window.
TEST(ModalWindows, WhatIsLeftOfTheInputThatClosedThemReachesNothing) {
  platform::setMsgBoxResponder(nullptr);
  const struct {
    const char* name;
    std::function<void()> open;
    int closingKey;
  } windows[] = {
      {"message box", [] { platform::msgBox(QStringLiteral("伝票を読み込みますか？")); }, Qt::Key_Return},
      {"pick-up window", [] { ReturnPickWindow().exec(); }, Qt::Key_Escape},
  };
  // A key held down since before the window opened does not answer it.
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    bool stayed = false;
    QTimer::singleShot(20, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      QWidget* focus = QApplication::focusWidget();
      QWidget* to = focus && focus->window() == modal ? focus : modal;
      sendKey(to, QEvent::KeyPress, w.closingKey, true, 5000);
      sendKey(to, QEvent::KeyRelease, w.closingKey, false, 5040);
      sendKey(to, QEvent::KeyPress, w.closingKey, false, 5040);
      stayed = QApplication::activeModalWidget() == modal && modal->isVisible();
      sendKey(to, QEvent::KeyRelease, w.closingKey, false, 5100);
      sendKey(to, QEvent::KeyPress, w.closingKey, false, 5300);
    });
    w.open();
    EXPECT_TRUE(stayed);
  }

  QWidget screen;
  auto* under = new Taker;
  (new QVBoxLayout(&screen))->addWidget(under);
  screen.show();
  QApplication::setActiveWindow(&screen);
  const QPointF spot = under->mapToGlobal(QPointF(under->rect().center()));
  ulong now = 100000;
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    // Closed by a double-click on its button.
    under->clicks = 0;
    QTimer::singleShot(20, [&] {
      auto* button = QApplication::activeModalWidget()->findChild<QPushButton*>();
      sendMouse(button, QEvent::MouseButtonPress, spot, now);
      sendMouse(button, QEvent::MouseButtonRelease, spot, now + 60);
    });
    w.open();
    sendMouse(under, QEvent::MouseButtonPress, spot, now + 150);
    sendMouse(under, QEvent::MouseButtonDblClick, spot, now + 150);
    sendMouse(under, QEvent::MouseButtonRelease, spot, now + 210);
    EXPECT_EQ(under->clicks, 0);
    sendMouse(under, QEvent::MouseButtonPress, spot, now + 2000);
    sendMouse(under, QEvent::MouseButtonRelease, spot, now + 2060);
    EXPECT_EQ(under->clicks, 1);
    now += 10000;

    // Closed by a key held down. The window system marks its repeats, or
    // sends each as a release and a press at the same moment.
    under->keys = 0;
    QTimer::singleShot(20, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      QWidget* focus = QApplication::focusWidget();
      sendKey(focus && focus->window() == modal ? focus : modal, QEvent::KeyPress, w.closingKey, false, now);
    });
    w.open();
    for (ulong repeat = 1; repeat <= 3; ++repeat) {
      sendKey(under, QEvent::KeyRelease, w.closingKey, true, now + 500 + repeat * 40);
      sendKey(under, QEvent::KeyPress, w.closingKey, true, now + 500 + repeat * 40);
    }
    sendKey(under, QEvent::KeyRelease, w.closingKey, false, now + 700);
    sendKey(under, QEvent::KeyPress, w.closingKey, false, now + 700);
    EXPECT_EQ(under->keys, 0);
    sendKey(under, QEvent::KeyRelease, w.closingKey, false, now + 740);
    sendKey(under, QEvent::KeyPress, w.closingKey, false, now + 900);
    EXPECT_EQ(under->keys, 1);
    sendKey(under, QEvent::KeyRelease, w.closingKey, false, now + 960);
    now += 10000;
  }
  platform::setMsgBoxResponder(
      [](const platform::MsgBoxCall& call) { return testsupport::msgBoxes().answer(call); });
}
