// F12 or F4 while another program holds the database: the box being typed
// in is left first, and when its write is refused the clerk is told and the
// save or print waits for the next press, even when the other program lets
// go while the box is still open. A box whose write is refused keeps what
// was typed for that next press, and what is typed while the write waits
// goes into the box it was typed at.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/amountbox.h"
#include "estimate/tests/estimatewindow.h"
#include "platform/msgbox.h"
#include "testsupport/heldwritelock.h"

namespace estimatetest {
namespace {

using testsupport::msgBoxes;

class EstimateHeldLockTest : public EstimateWindowTest<::testing::Test> {
 protected:
  QVariant stored(const QString& column) {
    return common::MainDb().scalar("SELECT " + column + " FROM mitumori");
  }
  // `press` asks for the save while another program holds the database and
  // lets go while the clerk reads the box; nothing is saved until `press` again.
  void expectNothingSavedBehindTheBox(const std::function<void()>& press) {
    start();
    expectNothingDoneBehindTheBox(press, "プリウス");
  }
  // `press` once `name` is typed into the vehicle box, and the box left by it
  // told the write was refused: the slip is not saved, nor a new one begun.
  void expectNothingDoneBehindTheBox(const std::function<void()>& press, const QString& name) {
    testsupport::typeOver(box("Text3(9)"), name);  // still in the box
    holdUntilTheFirstBox();
    msgBoxes().reset();
    press();
    EXPECT_EQ(msgBoxes().texts(), QStringList{"3260\rデータベースが他で使用中のため、更新できませんでした。"});
    ASSERT_FALSE(msgBoxes().calls().empty());
    EXPECT_EQ(msgBoxes().calls().at(0).title, "Text3_LostFocus ﾌﾟﾛｼｰｼﾞｬｰ");
    EXPECT_EQ(stored("COUNT(*)").toInt(), 0) << "saved after the box said nothing was";
    EXPECT_EQ(text("Label999"), "000001");
    EXPECT_EQ(text("Text3(9)"), name);
  }
  // Another program holds the database until the clerk reads the first box.
  void holdUntilTheFirstBox() {
    holding_ = std::make_unique<testsupport::HeldWriteLock>(fixture.data + "/dolka5.mdb");
    lettingGo_.emplace([this](const platform::MsgBoxCall&) { holding_.reset(); });
  }
  std::unique_ptr<testsupport::HeldWriteLock> holding_;
  std::optional<testsupport::BeforeEachBox> lettingGo_;
  void expectSavedOnce() {
    EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join("|").toStdString();
    ASSERT_EQ(stored("COUNT(*)").toInt(), 1);
    EXPECT_EQ(stored("t3_9").toString(), "プリウス");
    EXPECT_EQ(text("Label999"), "000002");
  }
};

TEST_F(EstimateHeldLockTest, F12WhoseLeaveWasRefusedTheDatabaseSavesNothingUntilPressedAgain) {
  expectNothingSavedBehindTheBox([this] { key(Qt::Key_F12); });
  EXPECT_EQ(QApplication::focusWidget(), box("Text3(9)"));
  msgBoxes().reset();
  key(Qt::Key_F12);
  expectSavedOnce();
}

TEST_F(EstimateHeldLockTest, AClickOnSaveWhoseLeaveWasRefusedTheDatabaseSavesNothingUntilClickedAgain) {
  expectNothingSavedBehindTheBox([this] { QTest::mouseClick(box("WriB"), Qt::LeftButton); });
  msgBoxes().reset();
  QTest::mouseClick(box("WriB"), Qt::LeftButton);
  expectSavedOnce();
}

// The told failure belongs to the press that left the box: after a button
// that does not wait (help) left it, the next click on 保存 saves.
TEST_F(EstimateHeldLockTest, AToldLeaveByAnotherButtonHoldsNoLaterClickOnSave) {
  start();
  testsupport::typeOver(box("Text3(9)"), "プリウス");
  holdUntilTheFirstBox();
  msgBoxes().reset();
  QTest::mouseClick(box("ヘルプ"), Qt::LeftButton);
  ASSERT_FALSE(msgBoxes().calls().empty());
  EXPECT_EQ(msgBoxes().calls().at(0).title, "Text3_LostFocus ﾌﾟﾛｼｰｼﾞｬｰ");
  QApplication::processEvents();
  msgBoxes().reset();
  QTest::mouseClick(box("WriB"), Qt::LeftButton);
  expectSavedOnce();
}

// F4 and the print button as F12 and the save button: the box's failed
// write told, nothing is printed behind it; the next press prints.
TEST_F(EstimateHeldLockTest, PrintWhoseLeaveWasRefusedTheDatabasePrintsNothingUntilPressedAgain) {
  struct Press {
    const char* name;
    const char* typed;
    std::function<void()> press;
  };
  const Press presses[] = {
      {"F4", "アクア", [this] { key(Qt::Key_F4); }},
      {"PrintB", "ノート", [this] { QTest::mouseClick(box("PrintB"), Qt::LeftButton); }},
  };
  start();
  for (const auto& [name, typed, press] : presses) {
    SCOPED_TRACE(name);
    output.copies.clear();
    expectNothingDoneBehindTheBox(press, QString::fromUtf8(typed));
    EXPECT_TRUE(output.copies.empty()) << "printed after the box said nothing was written";
    msgBoxes().reset();
    press();
    EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join("|").toStdString();
    EXPECT_EQ(output.copies.size(), 1u);
    EXPECT_EQ(stored("COUNT(*)").toInt(), 0) << "printing stores nothing";
  }
}

// A box left by Tab or by a click on another box while another program
// holds the database: its write is refused and the clerk told, and the box
// still shows what was typed (an amount as its leave shows it), not what the
// work row holds. Once the other program lets go, F12 stores what was typed.
TEST_F(EstimateHeldLockTest, ABoxWhoseWriteWasRefusedKeepsWhatWasTypedForTheNextSave) {
  struct Leave {
    const char* name;
    std::function<void()> leave;
  };
  const Leave leaves[] = {
      {"Tab", [this] { key(Qt::Key_Tab); }},
      {"click", [this] { QTest::mouseClick(box("Text3(2)"), Qt::LeftButton); }},
  };
  struct Typed {
    const char* box;
    const char* typed;
    const char* shown;
    const char* procedure;
  };
  const Typed boxes[] = {
      {"Text3(9)", "プリウス", "プリウス", "Text3_LostFocus ﾌﾟﾛｼｰｼﾞｬｰ"},
      {"Text5(1)", "1500000", "1,500,000", "Text5_LostFocus ﾌﾟﾛｼｰｼﾞｬｰ"},
  };
  start();
  for (const auto& [way, leave] : leaves) {
    SCOPED_TRACE(way);
    const QString number = text("Label999");
    auto held = std::make_unique<testsupport::HeldWriteLock>(fixture.data + "/dolka5.mdb");
    for (const auto& [name, typed, shown, procedure] : boxes) {
      SCOPED_TRACE(name);
      testsupport::typeOver(box(name), QString::fromUtf8(typed));
      msgBoxes().reset();
      leave();
      ASSERT_FALSE(msgBoxes().calls().empty()) << "the refused write was not told";
      EXPECT_EQ(msgBoxes().calls().at(0).title, QString::fromUtf8(procedure));
      EXPECT_EQ(msgBoxes().calls().at(0).text, "3260\rデータベースが他で使用中のため、更新できませんでした。");
      EXPECT_NE(QApplication::focusWidget(), box(name)) << "a refused write is no refused value";
      EXPECT_EQ(text(name), QString::fromUtf8(shown)) << "what was typed is gone";
    }
    held.reset();
    msgBoxes().reset();
    key(Qt::Key_F12);
    EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join("|").toStdString();
    const auto saved = [&](const char* column) {
      return common::MainDb().scalar(QStringLiteral("SELECT %1 FROM mitumori WHERE den_no = ?").arg(column), {number});
    };
    EXPECT_EQ(saved("t3_9").toString(), "プリウス");
    EXPECT_EQ(saved("t5_1").toLongLong(), 1500000);
    EXPECT_NE(text("Label999"), number) << "the slip was not saved";
  }
}

// The clerk clicks into the vehicle name and types it while the box just
// left waits for another program to let the database go: the keys are still
// queued when the box telling of the refused write opens. Once it is closed
// they are typed into the vehicle name, the Tab among them leaves it, and F12
// stores the name.
TEST_F(EstimateHeldLockTest, ANameTypedWhileTheBoxLeftWaitedIsTypedIntoItsBoxAfterTheMessage) {
  start();
  testsupport::typeOver(box("Text3(1)"), "ヤマダ");
  const QString number = text("Label999");
  auto held = std::make_unique<testsupport::HeldWriteLock>(fixture.data + "/dolka5.mdb");
  QWindow* queue = screen->form().window()->windowHandle();
  for (const QChar c : QStringLiteral("PRIUS\t")) {
    const auto key = c == u'\t' ? Qt::Key_Tab : Qt::Key(c.unicode());
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
      QCoreApplication::postEvent(queue, new QKeyEvent(type, key, Qt::NoModifier, QString(c)));
  }
  {
    testsupport::RealMsgBoxes boxes;
    box("Text3(9)")->setFocus(Qt::MouseFocusReason);  // the click; the name box's leave waits
    EXPECT_EQ(boxes.texts(), QStringList{"3260\rデータベースが他で使用中のため、更新できませんでした。"});
    held.reset();
    QTest::qWait(100);
  }
  EXPECT_EQ(text("Text3(9)"), "PRIUS");
  EXPECT_EQ(QApplication::focusWidget(), box("Text3(10)"));
  msgBoxes().reset();
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(common::MainDb().scalar("SELECT t3_9 FROM mitumori WHERE den_no = ?", {number}).toString(), "PRIUS");
}

// F12 pressed a second time, or Esc, while the box left by F12 waits for
// another program: the keys stand for the screen's buttons and were pressed
// before the clerk read that nothing was written. Once the box telling so is
// closed they do nothing, even when the other program has let go meanwhile;
// the save waits for a press made after the message.
TEST_F(EstimateHeldLockTest, AButtonKeyPressedWhileTheBoxLeftWaitedDoesNothingAfterTheMessage) {
  start();
  for (const Qt::Key pressedMeanwhile : {Qt::Key_F12, Qt::Key_Escape}) {
    SCOPED_TRACE(pressedMeanwhile == Qt::Key_F12 ? "F12" : "Esc");
    testsupport::typeOver(box("Text3(9)"), "プリウス");
    auto held = std::make_unique<testsupport::HeldWriteLock>(fixture.data + "/dolka5.mdb");
    QWindow* queue = screen->form().window()->windowHandle();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
      QCoreApplication::postEvent(queue, new QKeyEvent(type, pressedMeanwhile, Qt::NoModifier));
    {
      testsupport::RealMsgBoxes boxes;
      QTimer::singleShot(0, [&held] { held.reset(); });  // lets go once the write was refused
      key(Qt::Key_F12);
      QTest::qWait(200);
      EXPECT_EQ(boxes.texts(), QStringList{"3260\rデータベースが他で使用中のため、更新できませんでした。"});
    }
    EXPECT_EQ(stored("COUNT(*)").toInt(), 0) << "saved by a key pressed before the message";
    EXPECT_EQ(text("Label999"), "000001");
    EXPECT_EQ(ends.ends(), 0) << "ended by a key pressed before the message";
    EXPECT_TRUE(screen->form().isVisible());
  }
  msgBoxes().reset();
  key(Qt::Key_F12);
  expectSavedOnce();
}

// A default the new slip of the start refuses is told while the other
// programs go on writing: the start holds no write of the shared database
// open behind the box the clerk reads.
TEST_F(EstimateHeldLockTest, AStartThatTellsARefusedDefaultHoldsNoWriteBehindItsBox) {
  {
    auto db = platform::Database::open(fixture.data + "/dolka5.mdb");
    db.execute("DELETE FROM ini WHERE ini_co = 'Syokiti_Riritu'");
    addIni(db, "Syokiti_Riritu", "-0.5");
  }
  std::vector<int> othersWrite;
  const testsupport::BeforeEachBox writing([&](const platform::MsgBoxCall&) {
    othersWrite.push_back(
        testsupport::errorOf([&] { testsupport::HeldWriteLock other(fixture.data + "/dolka5.mdb"); }));
  });
  msgBoxes().reset();
  start();
  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(common::kPlanRateMessage)});
  EXPECT_EQ(othersWrite, std::vector<int>{0}) << "another program could not write while the box showed";
  EXPECT_EQ(text("Label999"), "000001");
}

}  // namespace
}  // namespace estimatetest
