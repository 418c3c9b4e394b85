// A composition is committed into its box once, whatever the input method
// framework sends after Qt committed it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

#include "platform/composition.h"
#include "platform/msgbox.h"
#include "testsupport/testsupport.h"

using namespace platform;

namespace {

// The rule on the application for one test only.
class RuleInstalled : public QObject {
 public:
  RuleInstalled() { qApp->installEventFilter(this); }
  ~RuleInstalled() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override { return dropRepeatedCommit(event); }
};

// What reaches the focused box from the input method or from Qt, in order.
struct Step {
  enum What { Compose, Commit, FocusSecond } what;
  QString text;
};

void run(const Step& step, QLineEdit* second) {
  if (step.what == Step::FocusSecond) {
    second->setFocus();
    QApplication::processEvents();
    return;
  }
  QInputMethodEvent event(step.what == Step::Compose ? step.text : QString(), {});
  if (step.what == Step::Commit) event.setCommitString(step.text);
  QApplication::sendEvent(QApplication::focusWidget(), &event);
  QApplication::processEvents();
}

struct Case {
  const char* name;
  std::vector<Step> steps;
  QString first;
  QString second;
};

}  // namespace

// ibus with mozc: when the focus leaves a box being composed in, or the
// clerk clicks into it, Qt commits the composition on show and tells the
// framework to start afresh; the framework commits the same text again a
// moment later, to whatever has the focus then. Before, the clicked box got
// a copy ("ときょ" in both the postcode and the address) or the box clicked
// into had its text twice ("おさかおさか"). A composition committed by its
// own keys, the same text composed twice, and a space the method commits
// without composing are all typed as they were.
TEST(Composition, WhatTheFrameworkCommitsAgainAfterQtCommittedItIsDropped) {
  using S = Step;
  const std::vector<Case> cases = {
      {"a click on another box while composing",
       {{S::Compose, "ときょ"}, {S::Commit, "ときょ"}, {S::FocusSecond, {}}, {S::Commit, "ときょ"}},
       "ときょ",
       ""},
      {"a click into the box being composed in",
       {{S::Compose, "おさか"}, {S::Commit, "おさか"}, {S::Commit, "おさか"}, {S::Compose, "に"}, {S::Commit, "に"}},
       "おさかに",
       ""},
      {"the framework clearing the composition before its copy",
       {{S::Compose, "やま"}, {S::Commit, "やま"}, {S::FocusSecond, {}}, {S::Compose, ""}, {S::Commit, "やま"}},
       "やま",
       ""},
      {"the same word composed and committed twice",
       {{S::Compose, "あ"}, {S::Commit, "あ"}, {S::Compose, "あ"}, {S::Commit, "あ"}},
       "ああ",
       ""},
      {"a converted word committed, then typed again in the next box",
       {{S::Compose, "やまだ"}, {S::Compose, "山田"}, {S::Commit, "山田"}, {S::FocusSecond, {}},
        {S::Compose, "やまだ"}, {S::Compose, "山田"}, {S::Commit, "山田"}},
       "山田",
       "山田"},
      {"spaces committed without composing",
       {{S::Commit, "　"}, {S::Commit, "　"}},
       "　　",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testsupport::TwoBoxWindow boxes;
    ASSERT_TRUE(boxes.window.isActiveWindow());
    QLineEdit* const first = boxes.first;
    QLineEdit* const second = boxes.second;
    const RuleInstalled rule;
    for (const Step& step : c.steps) run(step, second);
    EXPECT_EQ(first->text(), c.first);
    EXPECT_EQ(second->text(), c.second);
  }
}

namespace {

// The framework's answers as the application delivers them: the rule is
// asked first, then the event goes to its receiver past every filter (a
// box's type-ahead among them).
void deliver(QObject* to, const QString& preedit, const QString& commit) {
  QInputMethodEvent event(preedit, {});
  event.setCommitString(commit);
  if (!dropRepeatedCommit(&event)) QApplication::sendEvent(to, &event);
}

}  // namespace

// A box that refuses what it was left with shows its message as the focus
// goes; the framework's copy of the composition Qt committed into it then
// arrives while the message is up. Before, the message's type-ahead took
// the copy and typed it into the box clicked once the message closed (the
// clerk's "てんけn", refused by the list, turned up in the price box).
TEST(Composition, TheCopyArrivingWhileALeavesMessageIsUpIsNotTypedAfterIt) {
  testsupport::TwoBoxWindow boxes;
  ASSERT_TRUE(boxes.window.isActiveWindow());
  QWidget& window = boxes.window;
  QLineEdit* const list = boxes.first;
  QLineEdit* const price = boxes.second;
  QStringList told;
  QObject::connect(qApp, &QApplication::focusChanged, &window, [&](QWidget* old, QWidget*) {
    if (old != list || list->text().isEmpty()) return;
    const TypeAheadKept kept;
    testsupport::RealMsgBoxes boxes;
    msgBox("リストから選択してください。", mb::OkOnly);
    told = boxes.texts();
  });
  deliver(list, "てんけn", {});
  deliver(list, {}, "てんけn");  // Qt's commit as the click takes the focus
  QTimer::singleShot(5, &window, [] { deliver(QApplication::focusObject(), {}, "てんけn"); });
  price->setFocus(Qt::MouseFocusReason);
  QTest::qWait(300);

  EXPECT_EQ(told, QStringList{"リストから選択してください。"});
  EXPECT_EQ(list->text(), "てんけn");
  EXPECT_EQ(price->text(), "");
}

namespace {

// Every delivery of an input method event, a widget's own among them, goes
// through CommitDelivery, as the application object delivers.
class DeliveredAsTheApplication : public QObject {
 public:
  DeliveredAsTheApplication() { qApp->installEventFilter(this); }
  ~DeliveredAsTheApplication() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::InputMethod) return false;
    if (event == passing_) {
      passing_ = nullptr;
      return false;
    }
    const CommitDelivery delivery(event);
    if (delivery.dropped()) return true;
    passing_ = event;
    QApplication::sendEvent(receiver, event);
    return true;
  }

 private:
  QEvent* passing_ = nullptr;
};

}  // namespace

// A box whose completer shows its list of names (the file dialog's name
// box): what the input method sends goes to the list, which hands it to the
// box. Before, that second delivery of the same commit was taken for the
// framework's copy and dropped: "ああ" composed as two words came out "あ".
// The framework's copy after Qt's own commit is still dropped.
TEST(Composition, ACommitHandedOnByACompletersListIsTypedOnce) {
  QWidget window;
  auto* name = new QLineEdit(&window);
  auto* other = new QLineEdit(&window);
  auto* completer = new QCompleter(QStringList{"あいう", "ああ", "あか"}, name);
  name->setCompleter(completer);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(name);
  layout->addWidget(other);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  name->setFocus();
  QApplication::processEvents();
  const DeliveredAsTheApplication application;
  // As the input method sends: to the focus object, the list while it shows.
  const auto send = [](const QString& preedit, const QString& commit) {
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(QApplication::focusObject(), &event);
    QApplication::processEvents();
  };

  send("あ", {});
  send({}, "あ");
  ASSERT_TRUE(completer->popup()->isVisible());
  send("あ", {});
  send({}, "あ");
  EXPECT_EQ(name->text(), "ああ");

  completer->popup()->hide();
  send("か", {});
  send({}, "か");  // Qt's commit as the click takes the focus
  other->setFocus();
  QApplication::processEvents();
  send({}, "か");
  EXPECT_EQ(name->text(), "ああか");
  EXPECT_EQ(other->text(), "");
}
