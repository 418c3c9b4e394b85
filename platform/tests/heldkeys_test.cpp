// A key held down: the keyboard's repeats act only in the window that took
// the first press, and a command button is pressed once per press.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <map>

#include "platform/forms.h"
#include "platform/heldkeys.h"
#include "platform/keys.h"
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

// Where the window system sends a key now: the modal window's focus, else
// the focused widget.
QWidget* keyTarget() {
  if (QWidget* modal = QApplication::activeModalWidget())
    return modal->focusWidget() ? modal->focusWidget() : modal;
  return QApplication::focusWidget();
}

// One key event as the window system reports it; what it causes runs before
// the next.
void send(QWidget* to, QEvent::Type type, int key, bool repeat, quint64 time) {
  if (!to) return;
  const QString text = key == Qt::Key_Return ? "\r" : key == Qt::Key_Space ? " " : "x";
  QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
  event.setTimestamp(time);
  QApplication::sendEvent(to, &event);
  QApplication::processEvents();
}

quint64 now = 1000;  // the window system's clock, in ms

// What a held key sends after its first press: a release and a press of the
// same moment, marked as repeats.
void repeat(int key, int times) {
  for (int i = 0; i < times; ++i) {
    now += 40;
    send(keyTarget(), QEvent::KeyRelease, key, true, now);
    send(keyTarget(), QEvent::KeyPress, key, true, now);
  }
}

void press(int key) { send(keyTarget(), QEvent::KeyPress, key, false, now += 300); }
void release(int key) { send(keyTarget(), QEvent::KeyRelease, key, false, now += 100); }

// A key pressed, held for `repeats` repeats and let go.
void holdKey(int key, int repeats) {
  press(key);
  repeat(key, repeats);
  release(key);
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
    testsupport::answerByRecorder();
  }
  QPushButton* button() { return form_->control<QPushButton>("削除"); }
  std::unique_ptr<Form> form_;
};

}  // namespace

// Enter held on 削除, whose click asks the question with Yes as its default:
// the rest of the held key neither presses the button again nor answers the
// question, however the window system reports it; the question waits for a
// key pressed while it shows.
TEST_F(HeldKeys, EnterHeldOnAButtonLeavesItsQuestionToTheClerk) {
  // The keyboard focus moving to the box: the release still goes to the
  // screen and the press of the same moment to the box, neither marked.
  const auto focusMoves = [this] {
    now += 40;
    send(button(), QEvent::KeyRelease, Qt::Key_Return, false, now);
    send(keyTarget(), QEvent::KeyPress, Qt::Key_Return, false, now);
  };
  const std::pair<const char*, std::function<void()>> reports[] = {
      {"marked repeats", [] {}},
      {"the focus moving to the box", focusMoves},
  };
  setMsgBoxResponder({});  // the real box
  for (const auto& [report, first] : reports) {
    int clicks = 0;
    int answer = 0;
    bool stillAsking = false;
    const auto connection = QObject::connect(button(), &QPushButton::clicked, [&] {
      if (++clicks > 1) {  // pressed again by a repeat: let that question go
        QTimer::singleShot(0, [] {
          if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        msgBox("選択データを削除しますか？", mb::YesNo | mb::Question, "削除確認");
        return;
      }
      QTimer::singleShot(0, [&] {
        first();
        repeat(Qt::Key_Return, 5);  // the rest of the held key, into the box
        release(Qt::Key_Return);
        stillAsking = QApplication::activeModalWidget() != nullptr;
        if (stillAsking) holdKey(Qt::Key_Return, 0);  // a new press answers
      });
      answer = msgBox("選択データを削除しますか？", mb::YesNo | mb::Question, "削除確認");
    });
    button()->setFocus();
    press(Qt::Key_Return);
    QObject::disconnect(connection);
    EXPECT_EQ(clicks, 1) << report;
    EXPECT_TRUE(stillAsking) << report << ": the held key answered the question";
    EXPECT_EQ(answer, mb::Yes) << report;
  }
}

// Held on a button that opens nothing, Enter presses it once, as Space does;
// held in a box of the same window, every repeat still types; two presses
// are two presses.
TEST_F(HeldKeys, RepeatsActOnceOnButtonsAndGoOnInBoxes) {
  int clicks = 0;
  QObject::connect(button(), &QPushButton::clicked, [&] { ++clicks; });
  for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
    clicks = 0;
    button()->setFocus();
    holdKey(key, 4);
    EXPECT_EQ(clicks, 1) << key;
    holdKey(key, 0);
    EXPECT_EQ(clicks, 2) << key;
  }
  auto* text = form_->control<QLineEdit>("Text1");
  text->setFocus();
  holdKey(Qt::Key_X, 4);
  EXPECT_EQ(text->text(), "xxxxx");
}

// Enter or Space held on a button whose click puts the focus into a box (a
// save that empties the screen for the next row): the button acts once, and
// the rest of the held key does nothing in the box (Enter there would move
// the focus on through the boxes, each showing what its entry shows); a key
// pressed anew in the box acts.
TEST_F(HeldKeys, TheRestOfAKeyThatPressedAButtonDoesNothingWhereTheFocusWent) {
  auto* text = form_->control<QLineEdit>("Text1");
  int clicks = 0, entersInBox = 0;
  QObject::connect(button(), &QPushButton::clicked, [&] {
    ++clicks;
    text->setFocus();
  });
  QObject::connect(text, &QLineEdit::returnPressed, [&] { ++entersInBox; });
  for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
    clicks = entersInBox = 0;
    text->clear();
    button()->setFocus();
    holdKey(key, 5);
    EXPECT_EQ(clicks, 1) << key;
    EXPECT_TRUE(text->hasFocus()) << key;
    EXPECT_EQ(entersInBox, 0) << key;
    EXPECT_EQ(text->text(), "") << key;
    holdKey(key, 0);
    EXPECT_EQ(entersInBox + text->text().size(), 1) << key;
  }
}

// The window system's repeats reaching the program unmarked (the press read
// only after its release was looked at): a release and a press of one
// moment, to the same widget. A button is still pressed once, by Enter and
// by Space; in a box every repeat still types.
TEST_F(HeldKeys, UnmarkedRepeatsPressAButtonOnceAndStillTypeInBoxes) {
  const auto holdUnmarked = [](QWidget* on, int key) {
    press(key);
    for (int i = 0; i < 4; ++i) {
      now += 40;
      send(on, QEvent::KeyRelease, key, false, now);
      send(on, QEvent::KeyPress, key, false, now);
    }
    release(key);
  };
  int clicks = 0;
  QObject::connect(button(), &QPushButton::clicked, [&] { ++clicks; });
  for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
    clicks = 0;
    button()->setFocus();
    holdUnmarked(button(), key);
    EXPECT_EQ(clicks, 1) << key;
  }
  auto* text = form_->control<QLineEdit>("Text1");
  text->setFocus();
  holdUnmarked(text, Qt::Key_X);
  EXPECT_EQ(text->text(), "xxxxx");
}

// A function key stands for a button: held, the screen's key handler sees it
// once; held arrows and Enter still reach it at every repeat.
TEST_F(HeldKeys, AHeldFunctionKeyActsOnce) {
  std::map<int, int> seen;
  form_->setKeyPreview([&](int code, Qt::KeyboardModifiers) {
    ++seen[code];
    return code == vk::F12;
  });
  form_->control<QLineEdit>("Text1")->setFocus();
  holdKey(Qt::Key_F12, 4);
  holdKey(Qt::Key_Down, 4);
  EXPECT_EQ(seen[vk::F12], 1);
  EXPECT_EQ(seen[vk::Down], 5);
  holdKey(Qt::Key_F12, 0);
  EXPECT_EQ(seen[vk::F12], 2) << "a new press acts again";
  form_->setKeyPreview({});
}
