#include "documents/buybackscreen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <utility>

#include "buyback_fixture.h"
#include "common/amountbox.h"
#include "common/values.h"
#include "common/frame_registry.h"
#include "common/tests/frame_fixture.h"
#include "documents/buybackwindow.h"
#include "platform/keys.h"
#include "testsupport/forlook.h"

using documents::BuyBackScreen;
using testsupport::msgBoxes;
namespace mb = platform::mb;

namespace {

class BuyBackScreenTest : public buybacktest::BuyBackTest {
 protected:
  void SetUp() override {
    BuyBackTest::SetUp();
    screen.Kaitori_New_p();
  }
  // A lookup that answers `code` (empty: closed with Esc) and notes what it was asked.
  BuyBackScreen::Lookup answering(const QString& code) {
    return [this, code] {
      asked << pickers::pickContext().Win_Mode + ":" + pickers::pickContext().Win_Ret;
      pickers::pickContext().Win_Ret = code;
    };
  }

  QStringList focused;
  QStringList asked;
  BuyBackScreen screen{main, [this](const QString& box) { focused << box; }};
};

TEST_F(BuyBackScreenTest, AmountsFollowFromTheAppraisal) {
  const struct {
    QString appraisal, debt, unexpired, typedBalance, left;
    QString balance, price, leftShows;
  } cases[] = {
      {"1,000,000", "300,000", "20000", "", "Text1(11)", "700,000", "720,000", "20,000"},
      {"500000", "800,000", "", "", "Text1(9)", "-300,000", "-300,000", "800,000"},
      {"", "", "", "", "Text1(8)", "", "", ""},
      {"1000", "", "", "99", "Text1(7)", "1,000", "1,000", ""},      // a typed balance is replaced
      {"20,000,001", "", "", "", "Text1(8)", "20,000,001", "20,000,001", "20,000,001"},
      {"abc", "", "", "", "Text1(8)", "", "", "abc"},                // no number: left as typed, counts 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.appraisal + " " + c.left).toStdString());
    screen.setText("Text1(8)", c.appraisal);
    screen.setText("Text1(9)", c.debt);
    screen.setText("Text1(11)", c.unexpired);
    screen.setText("Text1(10)", c.typedBalance);
    EXPECT_EQ(screen.gotFocus(c.left), common::Caret::SelectAll);
    EXPECT_FALSE(screen.lostFocus(c.left));
    EXPECT_EQ(screen.text("Text1(10)"), c.balance);
    EXPECT_EQ(screen.text("Text1(12)"), c.price);
    EXPECT_EQ(screen.text(c.left), c.leftShows);
  }
}

// A typed amount beyond ±999,999,999 is refused with the system's message:
// the box gets back what it held on entry, the focus stays, and nothing is
// worked out from it. An amount the box reads within the range is taken,
// however it is written.
TEST_F(BuyBackScreenTest, TypedAmountsBeyondTheRangeAreRefused) {
  const QString range = QString::fromUtf16(common::kAmountRangeMessage);
  const struct {
    QString box, typed;
    bool refused;
    QString shows;
  } cases[] = {
      {"Text1(8)", "1000000000", true, "500,000"},
      {"Text1(8)", "-1,000,000,000", true, "500,000"},
      {"Text1(9)", "99999999999999999999", true, "100,000"},      // 20 digits: no double holds it
      {"Text1(11)", "123456789012345678901", true, "30,000"},     // more digits than a number reads
      {"Text1(9)", "１０００００００００", true, "100,000"},     // full-width, from the input method
      {"Text1(8)", "999,999,999", false, "999,999,999"},
      {"Text1(9)", "-999999999", false, "-999,999,999"},
      {"Text1(11)", "１５０００００", false, "1,500,000"},
      {"Text1(8)", "1,500,000円", false, "1,500,000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.box + " " + c.typed).toStdString());
    msgBoxes().reset();
    screen.setText("Text1(8)", "500,000");
    screen.setText("Text1(9)", "100,000");
    screen.setText("Text1(11)", "30,000");
    screen.lostFocus("Text1(8)");
    screen.gotFocus(c.box);
    screen.setText(c.box, c.typed);
    EXPECT_EQ(screen.lostFocus(c.box), c.refused);
    EXPECT_EQ(msgBoxes().texts(), c.refused ? QStringList{range} : QStringList{});
    EXPECT_EQ(screen.text(c.box), c.shows);
    const auto n = [this](const char* box) { return common::N_chk(screen.text(box)); };
    EXPECT_EQ(n("Text1(10)"), n("Text1(8)") - n("Text1(9)"));
    EXPECT_EQ(n("Text1(12)"), n("Text1(10)") + n("Text1(11)"));
  }
}

// A typed text that is no number in the appraisal, the debt or the
// unexpired settlement is refused with its message: the box gets back what it
// held on entry and the focus stays. It was kept on screen while the balance
// counted it 0 and the save stored 0.
TEST_F(BuyBackScreenTest, TypedAmountsThatAreNoNumbersAreRefused) {
  const QString noNumber = QString::fromUtf16(common::kNotANumberMessage);
  for (const char* box : {"Text1(8)", "Text1(9)", "Text1(11)"}) {
    for (const char* typed : {"12a", "重い", "'", "1,500,000円x"}) {
      SCOPED_TRACE(std::string(box) + " " + typed);
      screen.setText("Text1(8)", "500,000");
      screen.setText("Text1(9)", "100,000");
      screen.setText("Text1(11)", "30,000");
      screen.lostFocus("Text1(8)");
      screen.gotFocus(box);
      const QString entered = screen.text(box);
      screen.setText(box, QString::fromUtf8(typed));
      msgBoxes().reset();
      EXPECT_TRUE(screen.lostFocus(box));
      EXPECT_EQ(msgBoxes().texts(), QStringList{noNumber});
      EXPECT_EQ(screen.text(box), entered);
      EXPECT_EQ(screen.text("Text1(10)"), "400,000");
      EXPECT_EQ(screen.text("Text1(12)"), "430,000");
    }
  }
}

// The worked-out amounts of the largest typed amounts lie beyond the range:
// they are shown whole, stored exactly, and leaving them refuses nothing.
TEST_F(BuyBackScreenTest, WorkedOutAmountsBeyondTheRangeAreKeptExactly) {
  screen.setText("Text1(1)", "カローラ");
  screen.setText("Text1(4)", "ZRE212-1");
  for (const auto& [box, typed] : {std::pair{"Text1(8)", "999999999"}, std::pair{"Text1(9)", "-999999999"},
                                   std::pair{"Text1(11)", "999999999"}, std::pair{"Text1(12)", ""}}) {
    screen.gotFocus(box);
    if (*typed) screen.setText(box, typed);
    EXPECT_FALSE(screen.lostFocus(box));
  }
  screen.gotFocus("Text1(10)");
  EXPECT_FALSE(screen.lostFocus("Text1(10)"));
  EXPECT_TRUE(msgBoxes().texts().isEmpty()) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(screen.text("Text1(10)"), "1,999,999,998");
  EXPECT_EQ(screen.text("Text1(12)"), "2,999,999,997");
  EXPECT_TRUE(screen.saveContract());
  EXPECT_EQ(stored("t1_9"), -999999999LL);
  EXPECT_EQ(stored("t1_10"), 1999999998LL);
  EXPECT_EQ(stored("t1_12"), 2999999997LL);
}

TEST_F(BuyBackScreenTest, FocusChainRunsRoundFromTheSellersName) {
  using common::ChainKey;
  EXPECT_EQ(screen.focusTarget("Text3(2)", ChainKey::Up), "");
  EXPECT_EQ(screen.focusTarget("Text3(7)", ChainKey::Enter), "Text4");
  EXPECT_EQ(screen.focusTarget("Text5", ChainKey::Down), "Text1(1)");
  EXPECT_EQ(screen.focusTarget("Text1(1)", ChainKey::Up), "Text5");
  EXPECT_EQ(screen.focusTarget("Text1(12)", ChainKey::Enter), "Text3(2)");
  EXPECT_EQ(screen.gotFocus("Text3(4)"), common::Caret::End);
}

TEST_F(BuyBackScreenTest, TakenOverTextsAreCutOnLeavingAndBeforeTheSave) {
  screen.setText("Text1(1)", QString(41, 'A'));
  EXPECT_TRUE(screen.lostFocus("Text1(1)"));  // the focus goes back
  EXPECT_EQ(screen.text("Text1(1)"), QString(40, 'A'));
  EXPECT_EQ(msgBoxes().texts(), QStringList{"最大文字数を超えました｡ "});

  msgBoxes().reset();
  screen.setText("Text1(4)", "ZRE212-1");
  screen.setText("Text3(4)", QString(30, QChar(0x3042)));  // 60 bytes
  EXPECT_FALSE(screen.saveContract());
  EXPECT_EQ(screen.text("Text3(4)"), QString(20, QChar(0x3042)));
  EXPECT_EQ(focused, QStringList{"Text3(4)"});
  EXPECT_EQ(msgBoxes().texts(), QStringList{"最大文字数を超えました｡ "});
  EXPECT_EQ(contracts(), 0);
  EXPECT_TRUE(screen.saveContract());
  EXPECT_EQ(stored("t3_4"), QString(20, QChar(0x3042)));
}

TEST_F(BuyBackScreenTest, TakeOversFillTheSellerAndTheVehicle) {
  useSister();
  schema::fixtures::addRow(sister, "tokui",
                           {{"co", "0001"}, {"na", " 山田 太郎 "}, {"mail", "123-4567"}, {"addres01", "東京都見本区 "},
                            {"addres02", "見本町１－２－３見本ビル１０１号室"}, {"tel1", "03-1111-2222"},
                            {"tel4", "090-1111-2222"}},
                           schema::DatabaseKind::Maintenance);
  schema::fixtures::addRow(sister, "syaryo",
                           {{"co", "V1"}, {"na", "品川500あ1234"}, {"syamei", "カローラ"}, {"katasiki", "ZRE212"},
                            {"syano", "ZRE212-1000001"}, {"syonen", "H30"}},
                           schema::DatabaseKind::Maintenance);
  screen.setText("Text3(7)", "123456789012");
  screen.takeOverCustomer(answering("0001"));
  EXPECT_EQ(screen.text("Text3(2)"), "山田 太郎");
  EXPECT_EQ(screen.text("Text3(3)"), "123-4567");
  EXPECT_EQ(screen.text("Text3(4)"), "東京都見本区見本町１－２－３見本ビル１０１号室");  // beyond its typing limit
  EXPECT_EQ(screen.text("Text3(5)"), "03-1111-2222");
  EXPECT_EQ(screen.text("Text3(6)"), "090-1111-2222");
  EXPECT_EQ(screen.text("Text3(7)"), "123456789012");

  screen.setText("Text1(2)", "G");
  screen.takeOverVehicle(answering("V1"));
  EXPECT_EQ(screen.text("Text1(1)"), "カローラ");
  EXPECT_EQ(screen.text("Text1(2)"), "G");
  EXPECT_EQ(screen.text("Text1(3)"), "ZRE212");
  EXPECT_EQ(screen.text("Text1(4)"), "ZRE212-1000001");
  EXPECT_EQ(screen.text("Text1(5)"), "品川500あ1234");
  EXPECT_EQ(screen.text("Text1(6)"), "H30");
  EXPECT_EQ(asked, (QStringList{"tokui22:", "syaryo:山田 太郎"}));
  EXPECT_TRUE(msgBoxes().texts().isEmpty());

  // Closed with Esc, a code gone meanwhile, a query that fails: nothing changes.
  screen.takeOverVehicle(answering(""));
  screen.takeOverCustomer(answering("0009"));
  EXPECT_EQ(msgBoxes().texts(), QStringList{"得意先がありません。"});
  sister.execute("DROP TABLE syaryo");
  screen.takeOverVehicle(answering("V1"));
  EXPECT_EQ(msgBoxes().calls().size(), 2u);
  EXPECT_TRUE(msgBoxes().calls()[1].title.contains("Label3_Click"));
  EXPECT_EQ(screen.text("Text3(2)"), "山田 太郎");
  EXPECT_EQ(screen.text("Text1(1)"), "カローラ");
}

TEST_F(BuyBackScreenTest, TakeOversWithoutTheLinkAskOnlyWhenTold) {
  common::dbModule().SeibiOn = false;
  screen.takeOverCustomer(answering("0001"));
  screen.takeOverVehicle(answering("V1"));
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_TRUE(msgBoxes().calls().empty());

  common::dbModule().SeibiErrMsgOn = true;
  screen.takeOverVehicle(answering("V1"));
  EXPECT_TRUE(asked.isEmpty());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].text,
            "メカリオンとの連動設定が必要です。\r\n\r\nこの、メッセージは、初期設定で停止できます。");
  EXPECT_EQ(msgBoxes().calls()[0].icon, mb::Critical);
  EXPECT_EQ(msgBoxes().calls()[0].title, QCoreApplication::applicationName());
}

// The window as the program runs it.
class BuyBackWindowTest : public buybacktest::BuyBackTest {
 protected:
  void SetUp() override {
    BuyBackTest::SetUp();
    frametest::startedByMenu("buyback");
    common::regSave(common::RegKey::Seibi, "False");
    frametest::mainDatabaseAt(testsupport::testFolder() + "/dolka5.mdb");
    main.close();
    common::resetDbModule();
    auto out = std::make_unique<buybacktest::RecordingOutput>();
    output = out.get();
    window = documents::BuyBackWindow::create(std::move(out));
    ASSERT_TRUE(window->load());
    main = common::MainDb();
    frametest::activate(window->form());
  }
  void TearDown() override {
    window.reset();
    BuyBackTest::TearDown();
  }
  QWidget* box(const QString& name) { return window->form().control(name); }
  void type(const QString& name, const QString& text) {
    box(name)->setFocus();
    QTest::keyClicks(box(name), text);
  }
  void key(int qtKey) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(qtKey)); }

  frametest::EndRecorder ends;
  buybacktest::RecordingOutput* output = nullptr;
  std::unique_ptr<documents::BuyBackWindow> window;
};

TEST_F(BuyBackWindowTest, SaveAtOnceAfterTypingStoresTheRecomputedAmounts) {
  EXPECT_EQ(window->form().windowTitle(), "車両買取契約書");
  EXPECT_EQ(window->model().number(), "800001");
  EXPECT_TRUE(box("BDel")->isHidden());
  window->model().setText("Text1(1)", "カローラ");
  window->model().setText("Text1(4)", "ZRE212-1");
  window->refresh();
  type("Text1(9)", "300000");
  type("Text1(8)", "1000000");
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().texts().isEmpty()) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(stored("t1_8"), 1000000LL);
  EXPECT_EQ(stored("t1_9"), 300000LL);
  EXPECT_EQ(stored("t1_10"), 700000LL);
  EXPECT_EQ(stored("t1_12"), 700000LL);
  EXPECT_EQ(window->model().number(), "800002");
}

// An amount box's typing limit counts the number it reads: the grouping
// commas and the width of full-width digits do not stop the largest amount.
TEST_F(BuyBackWindowTest, TheLimitOfAnAmountBoxCountsTheNumber) {
  const struct {
    QString box, typed, shows;
    bool committed;  // by the input method, at once
  } cases[] = {
      {"Text1(8)", "999,999,999", "999,999,999", false},
      {"Text1(8)", "-999,999,999", "-999,999,999", false},
      {"Text1(8)", "１，５００，０００", "1,500,000", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.box + " " + c.typed).toStdString());
    if (c.committed) {
      box(c.box)->setFocus();
      testsupport::enterText(box(c.box), testsupport::Entry::Commit, c.typed);
    } else {
      type(c.box, c.typed);
    }
    box("Text1(11)")->setFocus();
    EXPECT_EQ(window->model().text(c.box), c.shows);
  }
  EXPECT_TRUE(msgBoxes().texts().isEmpty()) << msgBoxes().texts().join("|").toStdString();
}

// The mileage is kept as shown, with its commas, in a column of ten
// characters: its box takes what fits there once shown, and the largest it
// takes is stored as the box shows it.
TEST_F(BuyBackWindowTest, TheMileageBoxTakesWhatItsColumnHoldsAsShown) {
  const struct {
    QString typed, shows;
  } cases[] = {
      {"1,234,567,890", "12,345,678"},
      {"-99,999,999", "-9,999,999"},
      {"99,999,999", "99,999,999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    window->model().setText("Text1(7)", {});
    window->refresh();
    type("Text1(7)", c.typed);
    box("Text1(8)")->setFocus();
    EXPECT_EQ(window->model().text("Text1(7)"), c.shows);
  }
  window->model().setText("Text1(1)", "カローラ");
  window->model().setText("Text1(4)", "ZRE212-1");
  window->refresh();
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().texts().isEmpty()) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(stored("t1_7"), "99,999,999");
}

TEST_F(BuyBackWindowTest, KeysFollowTheChainAndTheMode) {
  box("Text3(2)")->setFocus();
  key(Qt::Key_Up);
  EXPECT_TRUE(box("Text3(2)")->hasFocus());
  box("Text1(12)")->setFocus();
  key(Qt::Key_Return);
  EXPECT_TRUE(box("Text3(2)")->hasFocus());

  key(Qt::Key_F9);  // a new contract: nothing to delete
  EXPECT_TRUE(msgBoxes().calls().empty());

  schema::fixtures::addRow(main, "kaitori", {{"aden_no", "800001"}, {"t1_1", "既存"}});
  window->setLookup([] { pickers::pickContext().Win_Ret = "800001"; });
  msgBoxes().queueAnswers({mb::Yes, mb::No});
  key(Qt::Key_F3);
  EXPECT_EQ(window->model().text("Text1(1)"), "既存");
  EXPECT_TRUE(box("Text3(2)")->hasFocus());
  EXPECT_FALSE(box("BDel")->isHidden());
  key(Qt::Key_F9);
  ASSERT_EQ(msgBoxes().calls().size(), 2u);
  EXPECT_EQ(msgBoxes().calls()[1].title, "削除確認");
  EXPECT_EQ(contracts(), 1);
}

// Tab walks the boxes in the order Down does, from the seller's name to the
// sale price, and only then leaves them for the contract date.
TEST_F(BuyBackWindowTest, TabFollowsTheChainThenTheDate) {
  QString at = "Text3(2)";
  box(at)->setFocus();
  for (QString next = window->model().focusTarget(at, common::ChainKey::Down); next != "Text3(2)";
       next = window->model().focusTarget(at, common::ChainKey::Down)) {
    key(Qt::Key_Tab);
    ASSERT_TRUE(box(next)->hasFocus()) << "after " << at.toStdString() << ": " << next.toStdString() << " but "
                                       << QApplication::focusWidget()->objectName().toStdString();
    at = next;
  }
  EXPECT_EQ(at, "Text1(12)");
  key(Qt::Key_Tab);
  QWidget* date = box("DTPicker1");
  EXPECT_TRUE(date->hasFocus() || date->isAncestorOf(QApplication::focusWidget()))
      << QApplication::focusWidget()->objectName().toStdString();
}

// F12 and F4 while the box being typed in holds an amount it refuses: the
// message, the box as it was entered with the focus in it, nothing stored
// or printed; the next press goes ahead with what the box shows. Their
// buttons clicked with the mouse wait likewise: the press leaves the box
// first. F3 loads the picked contract all the same: the typed amount goes
// with the screen.
TEST_F(BuyBackWindowTest, SaveAndPrintWaitWhileTheBoxBeingTypedRefusesItsAmount) {
  const QString range = QString::fromUtf16(common::kAmountRangeMessage);
  window->model().setText("Text1(1)", "カローラ");
  window->model().setText("Text1(4)", "ZRE212-1");
  window->model().setText("Text1(8)", "500,000");
  window->refresh();
  const auto click = [this](const char* button) { QTest::mouseClick(box(button), Qt::LeftButton); };
  const std::pair<const char*, std::function<void()>> presses[] = {
      {"F12", [this] { key(Qt::Key_F12); }},
      {"F4", [this] { key(Qt::Key_F4); }},
      {"Bpre", [click] { click("Bpre"); }},
      {"BPrint", [click] { click("BPrint"); }},
  };
  for (const auto& [name, press] : presses) {
    SCOPED_TRACE(name);
    msgBoxes().reset();
    type("Text1(8)", "1000000000");
    press();
    EXPECT_EQ(msgBoxes().texts(), QStringList{range});
    EXPECT_EQ(window->model().text("Text1(8)"), "500,000");
    EXPECT_TRUE(box("Text1(8)")->hasFocus());
    EXPECT_EQ(contracts(), 0);
    EXPECT_EQ(window->model().number(), "800001");
    EXPECT_TRUE(output->previews.empty());
  }
  msgBoxes().reset();
  key(Qt::Key_F4);
  EXPECT_EQ(output->previews.size(), 1u);
  click("BPrint");
  EXPECT_EQ(output->previews.size(), 2u);
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().texts().isEmpty()) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(stored("t1_8"), 500000LL);
  EXPECT_EQ(window->model().number(), "800002");

  window->setLookup([] { pickers::pickContext().Win_Ret = "800001"; });
  msgBoxes().queueAnswers({mb::Ok, mb::Yes});
  type("Text1(8)", "1000000000");
  key(Qt::Key_F3);
  EXPECT_EQ(window->model().number(), "800001");
  EXPECT_EQ(window->model().text("Text1(1)"), "カローラ");
}

// The debt typed as "12a" and the save clicked: the message, the focus back
// in the box, nothing stored; corrected, the contract stores it.
TEST_F(BuyBackWindowTest, ASaveWaitsForAnAmountThatIsNoNumber) {
  window->model().setText("Text1(1)", "カローラ");
  window->model().setText("Text1(4)", "ZRE212-1");
  window->refresh();
  type("Text1(8)", "1000000");
  type("Text1(9)", "12a");
  msgBoxes().reset();
  QTest::mouseClick(box("Bpre"), Qt::LeftButton);
  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(common::kNotANumberMessage)});
  EXPECT_TRUE(box("Text1(9)")->hasFocus());
  EXPECT_EQ(contracts(), 0);
  type("Text1(9)", "300000");
  msgBoxes().reset();
  key(Qt::Key_F12);
  EXPECT_TRUE(msgBoxes().texts().isEmpty()) << msgBoxes().texts().join("|").toStdString();
  EXPECT_EQ(stored("t1_9"), 300000LL);
  EXPECT_EQ(stored("t1_10"), 700000LL);
}

TEST_F(BuyBackWindowTest, PrintTakesTheBoxJustTypedAndSavesNothing) {
  type("Text1(8)", "1234000");
  key(Qt::Key_F4);
  ASSERT_EQ(output->previews.size(), 1u);
  const auto* price = output->previews[0].pages.front().find("Label192");
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->text, "1,234,000 円");
  EXPECT_EQ(contracts(), 0);
  EXPECT_EQ(window->model().text("Text1(8)"), "1,234,000");
  // The window at design size, for a person to look at.
  window->form().grab().save(testsupport::lookFolder("documents-grabs") + "/buyback.png");
}

}  // namespace
