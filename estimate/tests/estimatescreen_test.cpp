/*
 * Tests for the estimate screen, driven through its real form after start(). They check the combo
 * lists, label texts and positions, and which controls show under various registry and ini
 * settings. They also check the layout spec's slot order and geometry, and how keys move focus
 * along the entry chain. The fixture and end recorder are members, so they exist before each test
 * body builds its screen. msgBoxes() records message boxes, so the tests can assert that none or
 * exactly one was raised.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "common/geometry.h"
#include "common/ini.h"
#include "slips/tests/estimatefixture.h"
#include "slips/estimateform.h"
#include "estimate/estimatescreen.h"
#include "slips/slipscreenlimits.h"
#include "testsupport/wholedates.h"

using namespace slips;
using platform::forms::Form;
using platform::forms::Kind;
using estimatetest::EstimateFixture;
using testsupport::msgBoxes;

namespace {

// Collects a combo's item texts in index order, so a whole list compares in one expectation; an
// empty combo gives an empty list.
QStringList items(QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

// ends.ends() is read after start() to check that starting did not end the screen.
class EstimateScreenTest : public ::testing::Test {
 protected:
  EstimateFixture fixture;
  frametest::EndRecorder ends;
};

TEST_F(EstimateScreenTest, StartFillsListsAndHidesTheCodeBoxWithoutTheLink) {
  EstimateScreen screen;
  ASSERT_TRUE(screen.start());
  EXPECT_EQ(ends.ends(), 0);
  Form& f = screen.form();
  EXPECT_FALSE(f.control("Text1")->isVisibleTo(&f));
  EXPECT_EQ(f.control<QLabel>("Label2")->text(), "カ ナ");
  // The expected x goes through pixels() so it compares in the same unit that x() returns.
  EXPECT_EQ(f.control("Label2")->x(), platform::forms::pixels(1450));
  // Members 1 to 8 of the Combo7 array must all hold the same four items; streaming i names the
  // member that failed.
  for (int i = 1; i <= 8; ++i)
    EXPECT_EQ(items(f.control<QComboBox>(platform::forms::member("Combo7", i))),
              (QStringList{"希望番号", "下取車査定", "抹消手続", "陸送費"}))
        << i;
  EXPECT_EQ(items(f.control<QComboBox>("Combo3")),
            (QStringList{"8,800", "13,200", "25,200", "31,500", "37,800", "50,400", "56,700", "5,000",
                         "12,300", "24,600"}));
  EXPECT_EQ(items(f.control<QComboBox>("Combo5")), (QStringList{"普通車", "軽自動車", "福祉車両"}));
  EXPECT_EQ(f.control<QLabel>("Label12")->text(), "            値引き　▲");
  EXPECT_FALSE(f.control("Label65")->isVisibleTo(&f));
  EXPECT_TRUE(f.control("Label62")->isVisibleTo(&f));
  EXPECT_FALSE(f.control("DelB")->isVisibleTo(&f));
  // Any message box raised during start fails the test, and the joined texts show which boxes
  // appeared.
  EXPECT_TRUE(msgBoxes().calls().empty()) << msgBoxes().texts().join("|").toStdString();
}

// The date boxes show the widest date whole at design size.
TEST_F(EstimateScreenTest, DateBoxesShowADateWhole) {
  EstimateScreen screen;
  ASSERT_TRUE(screen.start());
  screen.form().show();
  EXPECT_EQ(testsupport::dateBoxesCuttingADate(screen.form()), QStringList());
}

TEST_F(EstimateScreenTest, PicturesOffWidenThePaymentRows) {
  // The module is reset and System_Picture is removed both from the fixture's ini and from the ini
  // table of dolka5.mdb, so neither source holds the setting when start() reads it.
  common::resetDbModule();
  fixture.ini("System_Picture", "");
  {
    auto db = platform::Database::open(fixture.data + "/dolka5.mdb");
    db.execute("DELETE FROM ini WHERE ini_co = ?", {"System_Picture"});
  }
  EstimateScreen screen;
  ASSERT_TRUE(screen.start());
  Form& f = screen.form();
  EXPECT_FALSE(f.control("Command1")->isVisibleTo(&f));
  EXPECT_FALSE(f.control("Image1")->isVisibleTo(&f));
  // With the setting gone, the picture button and image are hidden and every payment box moves to
  // x 2040 with width 2400 in design units.
  for (const QString& name : kPaymentBoxes) {
    EXPECT_EQ(f.control(name)->x(), platform::forms::pixels(2040)) << name.toStdString();
    EXPECT_EQ(f.control(name)->width(), platform::forms::pixels(2400)) << name.toStdString();
  }
}

TEST_F(EstimateScreenTest, DeveloperModeShowsTheWorkingLabels) {
  // Developer mode together with the start key set to estimate makes every label in
  // estimateWorkingLabels() visible.
  common::regSave(common::RegKey::Deve, "True");
  common::regSave(common::RegKey::Start, "estimate");
  EstimateScreen screen;
  ASSERT_TRUE(screen.start());
  for (const QString& name : estimateWorkingLabels())
    EXPECT_TRUE(screen.form().control(name)->isVisibleTo(&screen.form())) << name.toStdString();
}

TEST_F(EstimateScreenTest, EndEmptiesTheWorkTablesAndMarksTheSystemNumber) {
  EstimateScreen screen;
  ASSERT_TRUE(screen.start());
  screen.form().show();
  auto& db = common::MainDb();
  // Rows go into the three work tables only after start, so what is checked afterwards is what
  // ending the screen removed.
  db.execute("INSERT INTO mit_tmp (den_no) VALUES (?)", {"000001"});
  db.execute("INSERT INTO mit_t_op1 (den_no, na, kin) VALUES (?, ?, ?)", {"000001", "マット", 10000});
  db.execute("INSERT INTO mit_t_op2 (den_no, na, kin) VALUES (?, ?, ?)", {"000001", "ナビ", 20000});
  // Escape on Text3(2) ends the screen: the form unloads, the work tables empty, the system number
  // becomes -99 and Rreturn becomes Menu.
  QTest::keyClick(screen.form().control("Text3(2)"), Qt::Key_Escape);
  EXPECT_TRUE(screen.form().isUnloaded());
  for (const char* table : {"mit_tmp", "mit_t_op1", "mit_t_op2"})
    EXPECT_EQ(common::MainDb().scalar(QString("SELECT count(*) FROM ") + table).toInt(), 0) << table;
  EXPECT_EQ(common::DBGetF(common::IniKey::System_System_no), "-99");
  EXPECT_EQ(common::regGet(common::RegKey::Rreturn), "Menu");
}

TEST_F(EstimateScreenTest, LayoutListHoldsTheFramesInTheirOrder) {
  const auto spec = estimateForm();
  // The spec must hold at least kEstimateLayoutControls entries, otherwise at(slot) below would
  // index past the end.
  ASSERT_GE(int(spec.controls.size()), kEstimateLayoutControls);
  // Slots count from 1, so slot 1 is controls[0].
  auto at = [&](int slot) { return spec.controls[slot - 1].name; };
  // Slot → control: the first and last of each group.
  const std::pair<int, const char*> expected[] = {
      {1, "Frame1"},    {22, "Combo5"},    {23, "Frame2"},    {35, "Frame5"},         {50, "Frame6"},
      {59, "Frame7"},   {66, "Frame8"},    {83, "Frame9"},    {91, "Frame11"},        {123, "MedB"},
      {124, "Frame4"},  {169, "PrintB"},   {170, "Endb"},     {171, "WriB"},          {172, "Frame14"},
      {200, "Frame15"}, {223, "DTPicker1"}, {229, "Text1"},   {230, "MSFlexGrid1(1)"}, {231, "MSFlexGrid1(0)"},
      {232, "Image1"}};
  for (const auto& [slot, name] : expected) EXPECT_EQ(at(slot), name) << slot;
  // Every frame's contents lie inside it, and no two controls of a frame overlap.
  std::map<QString, QRect> frames;
  // operator[] inserts an empty rect for a parent that is not a frame, so a child of such a parent
  // fails the checks unless it has no extent.
  for (const auto& c : spec.controls)
    if (c.kind == Kind::Frame) frames[c.name] = QRect(c.left, c.top, c.width, c.height);
  for (const auto& c : spec.controls) {
    if (c.parent.isEmpty()) continue;
    const QRect r = frames[c.parent];
    // Child coordinates are relative to the frame, so the right and bottom edges are compared with
    // the frame's width and height.
    EXPECT_LE(c.left + c.width, r.width()) << c.name.toStdString();
    EXPECT_LE(c.top + c.height, r.height()) << c.name.toStdString();
  }
  for (size_t i = 0; i < spec.controls.size(); ++i)
    for (size_t j = i + 1; j < spec.controls.size(); ++j) {
      const auto& a = spec.controls[i];
      const auto& b = spec.controls[j];
      // Only siblings with the same parent are compared, and Text1 and status bars are exempt; a
      // frame paired with a non-frame is never checked, so those may overlap.
      if (a.parent != b.parent || a.name == "Text1" || b.name == "Text1") continue;
      if (a.name.startsWith("StatusBar") || b.name.startsWith("StatusBar")) continue;
      const QRect ra(a.left, a.top, a.width, a.height), rb(b.left, b.top, b.width, b.height);
      if (a.kind == Kind::Frame && b.kind == Kind::Frame) {
        EXPECT_FALSE(ra.intersects(rb)) << a.name.toStdString() << " / " << b.name.toStdString();
      } else if (a.kind != Kind::Frame && b.kind != Kind::Frame) {
        EXPECT_FALSE(ra.intersects(rb)) << a.name.toStdString() << " / " << b.name.toStdString();
      }
    }
}

// Not a check: writes the screen at its design size to $DOLKA_GRAB when set.
TEST_F(EstimateScreenTest, Grab) {
  const QString path = qEnvironmentVariable("DOLKA_GRAB");
  // Skips unless DOLKA_GRAB is set; DOLKA_GRAB_SEIBI chooses the Seibi setting and defaults to
  // False.
  if (path.isEmpty()) GTEST_SKIP();
  common::regSave(common::RegKey::Seibi, qEnvironmentVariable("DOLKA_GRAB_SEIBI", "False"));
  EstimateScreen screen;
  ASSERT_TRUE(screen.start());
  screen.form().show();
  // Pending events run so the shown form is laid out and painted before it is grabbed.
  QApplication::processEvents();
  ASSERT_TRUE(screen.form().grab().save(path));
}

}  // namespace

namespace {

// Enter, Down and Up typed into the real window move along the chain.
TEST_F(EstimateScreenTest, KeysMoveTheFocusAlongTheChain) {
  common::regSave(common::RegKey::Seibi, "True");
  EstimateScreen screen;
  ASSERT_TRUE(screen.start());
  // Text1 is made visible so it can take part in the focus chain.
  screen.form().control("Text1")->setVisible(true);  // the link's box, without opening a link
  frametest::activate(screen.form());
  // Each case is a start box, a key and the box that should end up with focus. Up at the head of
  // the chain stays put, as for Text1 and Text3(1). Down can skip members: Text5(6) goes to
  // Text5(8).
  struct Case {
    const char* from;
    Qt::Key key;
    const char* to;
  } cases[] = {
      {"Text1", Qt::Key_Up, "Text1"},          {"Text1", Qt::Key_Return, "Text3(1)"},
      {"Text3(1)", Qt::Key_Up, "Text3(1)"},    {"Text3(5)", Qt::Key_Down, "Text3(6)"},
      {"Text3(12)", Qt::Key_Return, "Text4(1)"}, {"Text4(1)", Qt::Key_Up, "Text3(12)"},
      {"Text4(7)", Qt::Key_Return, "Combo1"},  {"Combo1", Qt::Key_Return, "Text5(1)"},
      {"Text5(0)", Qt::Key_Return, "Text5(5)"}, {"Text5(1)", Qt::Key_Up, "Combo1"},
      {"Text5(2)", Qt::Key_Return, "Text6(1)"}, {"Text5(2)", Qt::Key_Down, "Text5(3)"},
      {"Text5(6)", Qt::Key_Down, "Text5(8)"},  {"Text5(10)", Qt::Key_Return, "Text10(1)"},
      {"Text6(4)", Qt::Key_Return, "Combo3"},  {"Combo3", Qt::Key_Return, "Text6(5)"},
      {"Text6(8)", Qt::Key_Down, "Text7(1)"},  {"Text7(13)", Qt::Key_Return, "Text8(1)"},
      {"Text8(1)", Qt::Key_Up, "Text7(11)"},   {"Text13(5)", Qt::Key_Return, "Text9(1)"},
      {"Text9(12)", Qt::Key_Return, "Combo2"}, {"Combo2", Qt::Key_Return, "Text12(5)"},
      {"Text12(6)", Qt::Key_Return, "Text5(8)"}, {"Text10(9)", Qt::Key_Return, "Text5(11)"},
      {"Text15", Qt::Key_Up, "Text9(10)"},
  };
  for (const Case& c : cases) {
    QWidget* from = screen.form().control(c.from);
    // Focus is set and confirmed before the key, so a failed setFocus is not mistaken for wrong
    // key handling.
    from->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), from) << c.from;
    QTest::keyClick(QApplication::focusWidget(), c.key);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), screen.form().control(c.to)) << c.from << " → " << c.to;
  }
}

// Typing into the window runs the leave rules once and sends the focus back.
TEST_F(EstimateScreenTest, OverLongTextIsCutWhenLeftAndTheFocusReturns) {
  EstimateScreen screen;
  ASSERT_TRUE(screen.start());
  frametest::activate(screen.form());
  auto* kana = screen.form().control<QLineEdit>("Text3(1)");
  kana->setFocus(Qt::OtherFocusReason);
  // Nineteen characters are typed; after Return the box and the record field t3_1 both hold the
  // first 9, and focus stays on the box.
  QTest::keyClicks(kana, QString(19, 'a'));
  // Boxes raised while typing are dropped, so only the single too-long message raised by Return is
  // compared.
  msgBoxes().reset();
  QTest::keyClick(kana, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(kana->text(), QString(9, 'a'));
  EXPECT_EQ(msgBoxes().texts(), QStringList{QString::fromUtf16(kTooLongMessage)});
  EXPECT_EQ(QApplication::focusWidget(), kana);
  EXPECT_EQ(screen.slip().record().field("t3_1"), QString(9, 'a'));
}

}  // namespace
