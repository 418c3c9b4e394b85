// A key held down: the keyboard's repeats act only in the window that took
// the first press, and a command button is pressed once per press.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/forms.h"
#include "platform/heldkeys.h"
#include "platform/msgbox.h"
#include "testsupport/testsupport.h"

using namespace platform;
using namespace platform::forms;

namespace {

FormSpec screen() {
  FormSpec f;
  f.name = "Held";
  f.caption = "held";
  f.width = 6000;
  f.height = 3000;
  Control box = control("Text1", Kind::TextBox, 300, 300, 2400, 315);
  box.tabIndex = 0;
  f.controls.push_back(box);
  Control del = control("削除", Kind::CommandButton, 300, 1200, 1200, 600, "削 除 F9");
  del.tabIndex = 1;
  f.controls.push_back(del);
  return f;
}

// The keyboard's events for a key: each goes where the window system sends
// it at that moment (the modal window's focus, else the focused widget), and
// what it causes runs before the next.
void send(QEvent::Type type, int key, bool repeat) {
  QWidget* to = QApplication::focusWidget();
  if (QWidget* modal = QApplication::activeModalWidget())
    to = modal->focusWidget() ? modal->focusWidget() : modal;
  if (!to) return;
  const QString text = key == Qt::Key_Return ? "\r" : key == Qt::Key_Space ? " " : "x";
  QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
  QApplication::sendEvent(to, &event);
  QApplication::processEvents();
}

// What a held key sends after its first press: repeated releases and presses.
void repeat(int key, int times) {
  for (int i = 0; i < times; ++i) {
    send(QEvent::KeyRelease, key, true);
    send(QEvent::KeyPress, key, true);
  }
}

// A key pressed, held for `repeats` repeats and let go.
void holdKey(int key, int repeats) {
  send(QEvent::KeyPress, key, false);
  repeat(key, repeats);
  send(QEvent::KeyRelease, key, false);
}

class HeldKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    installHeldKeyRule(*qApp);
    form_ = std::make_unique<Form>(screen());
    form_->show();
    QApplication::setActiveWindow(form_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  void TearDown() override {
    setMsgBoxResponder([](const MsgBoxCall& call) { return testsupport::msgBoxes().answer(call); });
  }
  QPushButton* button() { return form_->control<QPushButton>("削除"); }
  std::unique_ptr<Form> form_;
};

}  // namespace

// Enter held on 削除, whose click asks the question with Yes as its default:
// the repeats neither press the button again nor answer the question; the
// question waits for a key pressed while it shows.
TEST_F(HeldKeys, EnterHeldOnAButtonLeavesItsQuestionToTheClerk) {
  setMsgBoxResponder({});  // the real box
  int clicks = 0;
  int answer = 0;
  bool stillAsking = false;
  QObject::connect(button(), &QPushButton::clicked, [&] {
    if (++clicks > 1) {  // pressed again by a repeat: let that question go
      QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
      });
      msgBox("選択データを削除しますか？", mb::YesNo | mb::Question, "削除確認");
      return;
    }
    QTimer::singleShot(0, [&] {
      repeat(Qt::Key_Return, 5);  // the rest of the held key, into the box
      send(QEvent::KeyRelease, Qt::Key_Return, false);
      stillAsking = QApplication::activeModalWidget() != nullptr;
      if (stillAsking) holdKey(Qt::Key_Return, 0);  // a new press answers
    });
    answer = msgBox("選択データを削除しますか？", mb::YesNo | mb::Question, "削除確認");
  });
  button()->setFocus();
  send(QEvent::KeyPress, Qt::Key_Return, false);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(stillAsking) << "the held key answered the question";
  EXPECT_EQ(answer, mb::Yes);
}

// Held on a button that opens nothing, Enter presses it once, as Space does;
// held in a box of the same window, every repeat still types.
TEST_F(HeldKeys, RepeatsActOnceOnButtonsAndGoOnInBoxes) {
  int clicks = 0;
  QObject::connect(button(), &QPushButton::clicked, [&] { ++clicks; });
  for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
    clicks = 0;
    button()->setFocus();
    holdKey(key, 4);
    EXPECT_EQ(clicks, 1) << key;
  }
  auto* text = form_->control<QLineEdit>("Text1");
  text->setFocus();
  holdKey(Qt::Key_X, 4);
  EXPECT_EQ(text->text(), "xxxxx");
}
