#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <optional>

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
