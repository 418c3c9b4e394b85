#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

#include "platform/msgbox.h"
#include "testsupport/testsupport.h"

using namespace platform;

TEST(MsgBox, RecorderSeesStyleAndAnswersDefault) {
  setApplicationTitle("ドルカリオ");
  EXPECT_EQ(msgBox("削除しますか？", mb::YesNo | mb::Question | mb::DefaultButton2), mb::No);
  const auto& call = testsupport::msgBoxes().calls().back();
  EXPECT_EQ(call.text, "削除しますか？");
  EXPECT_EQ(call.title, "ドルカリオ");
  EXPECT_EQ(call.buttons, mb::YesNo);
  EXPECT_EQ(call.icon, mb::Question);
  EXPECT_EQ(call.defaultButton, 2);

  testsupport::msgBoxes().queueAnswers({mb::Yes});
  EXPECT_EQ(msgBox("x", mb::YesNo, "起動中"), mb::Yes);
  EXPECT_EQ(testsupport::msgBoxes().calls().back().title, "起動中");
  EXPECT_EQ(msgBox("y", mb::YesNoCancel | mb::DefaultButton3), mb::Cancel);
}

// A real box is at least as wide as its title needs, however short its text.
TEST(MsgBox, ARealBoxShowsItsWholeTitle) {
  const QString title = "値引き過剰です。見積書の値引き額をご確認ください（ドルカ５３ 車両見積処理）";
  setMsgBoxResponder({});
  int width = 0;
  QString shownTitle;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    width = box->width();
    shownTitle = box->windowTitle();
    box->close();
  });
  msgBox("OK?", mb::OkOnly, title);
  testsupport::answerByRecorder();
  EXPECT_EQ(shownTitle, title);
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  EXPECT_GE(width, QFontMetrics(titleFont).horizontalAdvance(title) + 100);
  EXPECT_EQ(msgBoxTitleWidth(title) > msgBoxTitleWidth("短い"), true);
}

// Keys typed while a box being left was busy (its write waiting for another
// program) are still queued when the box telling why opens. They are typed,
// once it is closed, into the box that had the focus, not taken by it; when
// the focus went back elsewhere meanwhile (a box that refused to be left),
// they go nowhere, as a box outside a leave takes them as before. A mouse
// press queued meanwhile acts on nothing.
TEST(MsgBox, KeysTypedBeforeARealBoxGoWhereTheyWereTyped) {
  struct Case {
    const char* name;
    bool leaving;
    bool focusTakenBack;
    bool thenTabSpace;  // typed on: Tab to the button, Space on it
    const char* typedInto;
  };
  const Case cases[] = {
      {"focus kept", true, false, false, "PRIUS"},
      {"focus taken back", true, true, false, ""},
      {"no box being left", false, false, false, ""},
      {"typed on to the button", true, false, true, "PRIUS"},
  };
  for (const auto& [name, leaving, focusTakenBack, thenTabSpace, typedInto] : cases) {
    SCOPED_TRACE(name);
    QWidget window;
    auto* left = new QLineEdit(&window);
    auto* typedAt = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("ボタン"), &window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(left), static_cast<QWidget*>(typedAt), static_cast<QWidget*>(button)})
      layout->addWidget(w);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    typedAt->setFocus();
    QApplication::processEvents();
    // Queued at the window, as the window system queues what is typed.
    QWindow* queue = window.windowHandle();
    for (const QChar c : QStringLiteral("PRIUS")) {
      const auto key = Qt::Key(c.unicode());
      QCoreApplication::postEvent(queue, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
      QCoreApplication::postEvent(queue, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
    }
    if (thenTabSpace) {
      for (const auto& [key, text] : {std::pair{Qt::Key_Tab, QStringLiteral("\t")}, std::pair{Qt::Key_Space, QStringLiteral(" ")}}) {
        QCoreApplication::postEvent(queue, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(queue, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
      }
    }
    const QPointF at = button->mapTo(&window, button->rect().center());
    const QPointF global = button->mapToGlobal(button->rect().center());
    QCoreApplication::postEvent(queue, new QMouseEvent(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton,
                                                       Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(queue, new QMouseEvent(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton,
                                                       Qt::NoButton, Qt::NoModifier));
    {
      std::optional<TypeAheadKept> kept;
      if (leaving) kept.emplace();
      testsupport::RealMsgBoxes boxes;
      msgBox("3260\rデータベースが他で使用中のため、更新できませんでした。", mb::OkOnly, "Text3_LostFocus ﾌﾟﾛｼｰｼﾞｬｰ");
      if (focusTakenBack) left->setFocus();
    }
    QTest::qWait(100);
    EXPECT_EQ(typedAt->text(), QString::fromUtf8(typedInto));
    EXPECT_EQ(left->text(), "");
    EXPECT_EQ(clicks, 0);
    if (thenTabSpace) EXPECT_EQ(QApplication::focusWidget(), button);
  }
}

// An input method as the screens meet one: it answers the keys typed into a
// box a moment later, sending what it composed and committed to whatever has
// the focus then, and hands back a key it does not take (Enter with nothing
// composed). Should the focus leave the box while it composes, it commits
// the composition there, as the focus goes.
class AnsweringInputMethod : public QObject {
 public:
  AnsweringInputMethod() {
    connect(qApp, &QGuiApplication::focusObjectChanged, this, [this](QObject* now) {
      if (composingIn_ && now != composingIn_ && !composition_.isEmpty()) {
        QInputMethodEvent let;
        let.setCommitString(std::exchange(composition_, QString()));
        QCoreApplication::sendEvent(composingIn_, &let);
      }
    });
  }
  void compose(const QString& text) {
    composingIn_ = QApplication::focusObject();
    composition_ = text;
    QInputMethodEvent event(text, {});
    QCoreApplication::sendEvent(composingIn_, &event);
  }
  void commit(const QString& text) {
    composition_.clear();
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(QApplication::focusObject(), &event);
  }
  static void handBack(QWindow* window, Qt::Key key) {
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
  }

 private:
  QPointer<QObject> composingIn_;
  QString composition_;
};

// Typed through an input method, the keys typed before a box being left
// shows one come back as its answers after the box was asked for. They go
// where they were typed, in order, as keys typed without one do: "鈴木"
// committed, Enter handed back moving on, "たろ" still being composed when
// the box took the focus. Before, the answers reached the box and were lost,
// and only what was being composed was committed, half-typed.
TEST(MsgBox, AnInputMethodsAnswersToKeysTypedBeforeARealBoxGoWhereTheyWereTyped) {
  QWidget window;
  auto* left = new QLineEdit(&window);
  auto* typedAt = new QLineEdit(&window);
  auto* next = new QLineEdit(&window);
  auto* layout = new QVBoxLayout(&window);
  for (QLineEdit* w : {left, typedAt, next}) layout->addWidget(w);
  QObject::connect(typedAt, &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  typedAt->setFocus();
  QApplication::processEvents();

  AnsweringInputMethod method;
  QTimer::singleShot(5, &method, [&] {
    method.compose(QStringLiteral("すずき"));
    method.commit(QStringLiteral("鈴木"));
    AnsweringInputMethod::handBack(window.windowHandle(), Qt::Key_Return);
    QTimer::singleShot(5, &method, [&] { method.compose(QStringLiteral("たろ")); });
  });
  {
    const TypeAheadKept kept;
    testsupport::RealMsgBoxes boxes;
    msgBox("3260\rデータベースが他で使用中のため、更新できませんでした。", mb::OkOnly, "Text3_LostFocus ﾌﾟﾛｼｰｼﾞｬｰ");
  }
  QTest::qWait(150);
  EXPECT_EQ(typedAt->text(), "鈴木");
  EXPECT_EQ(next->text(), "たろ");
  EXPECT_EQ(QApplication::focusWidget(), next);
  EXPECT_EQ(left->text(), "");
}
