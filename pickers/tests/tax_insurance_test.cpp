/*
 * Tests TaxInsurance and TaxInsuranceView, which edit a slip's tax and insurance row in tax_op2,
 * keyed by labels.Label70, with Label999 as the slip number for a new row and its default name.
 * The fixture seeds weight-tax amounts in jyuu and two presets in tax_op1. opened() runs load then
 * activate, and stored() reads one column of the row keyed by Label70 at the time of the call.
 * Model tests set boxes() fields and call Save_p, copyPreset and leaveName; window tests type into
 * named controls and press 保存, then check the database, Label70, Win_Ret and message boxes.
 */
#include "pickers/tax_insurance.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include "common/amountbox.h"
#include "fixture.h"
#include "pickers/tax_insurance_view.h"
#include "testsupport/screeninput.h"

using namespace pickers;
using namespace pickertest;

namespace {

class TaxInsuranceTest : public PickersTest {
 protected:
  void SetUp() override {
    PickersTest::SetUp();
    labels.Label999 = "000321";
    // 02 is added before 01 so the ascending weight-tax list (4,100 then 8,200) shows that it is
    // sorted, not read in insertion order.
    add("jyuu", {{"co", "02"}, {"na", 8200}});
    add("jyuu", {{"co", "01"}, {"na", 4100}});
    // Preset K fills car4, jyu, jib24, jib25, jibco 3 and jib; preset A fills car1, jibco 1 and
    // jib12. The presets list them as A then K.
    add("tax_op1", {{"co", "K"},      {"na", "軽自動車"}, {"car4", 10800}, {"jyu", 6600},
                    {"jib24", 17540}, {"jib25", 18040}, {"jibco", 3},     {"jib", 17540}});
    add("tax_op1", {{"co", "A"}, {"na", "普通車"}, {"car1", 39500}, {"jibco", 1}, {"jib12", 12700}});
  }
  TaxInsurance opened(const HostProfile& host = estimateHost()) {
    TaxInsurance tax(host, labels, pick());
    tax.load();
    tax.activate();
    return tax;
  }
  // Because Label70 is read at call time, stored() finds nothing once a save has cleared it.
  QVariant stored(const QString& column) {
    return main.scalar("SELECT " + column + " FROM tax_op2 WHERE den_no = ?", {labels.Label70});
  }

  HostLabels labels;
};

TEST_F(TaxInsuranceTest, NewSlipSavesItsRowAndAnEmptyNameDeletesIt) {
  TaxInsurance tax = opened();
  EXPECT_EQ(tax.boxes().name, "000321");  // the slip number as the default name
  // months is zero-based, so months[3] lands in car4; premiums[2] lands in jib, and period becomes
  // jibco.
  tax.boxes().months[3] = "10,800";
  tax.boxes().weightTax = "6,600";
  tax.boxes().premiums[2] = "17,540";
  tax.boxes().period = 3;
  ASSERT_TRUE(tax.Save_p());
  // A first save keys the row with Label999 and writes that number to Label70; the untouched car1
  // is stored as 0.
  EXPECT_EQ(labels.Label70, "000321");
  EXPECT_EQ(stored("na").toString(), "000321");
  EXPECT_EQ(stored("car4").toLongLong(), 10800);
  EXPECT_EQ(stored("car1").toLongLong(), 0);
  EXPECT_EQ(stored("jyu").toLongLong(), 6600);
  EXPECT_EQ(stored("jibco").toLongLong(), 3);
  EXPECT_EQ(stored("jib").toLongLong(), 17540);

  TaxInsurance again = opened();
  EXPECT_EQ(again.boxes().months[3], "10,800");
  EXPECT_EQ(again.boxes().months[0], "");
  EXPECT_EQ(again.boxes().period, 3);
  // Saving with an empty name deletes the row and clears Label70, so the count drops to 0.
  again.boxes().name.clear();
  ASSERT_TRUE(again.Save_p());
  EXPECT_EQ(labels.Label70, "");
  EXPECT_EQ(main.scalar("SELECT count(*) FROM tax_op2").toInt(), 0);

  // With Label70 empty, the next open falls back to the slip number as the name and shows blank
  // months.
  TaxInsurance fresh = opened();
  EXPECT_EQ(fresh.boxes().name, "000321");
  EXPECT_EQ(fresh.boxes().months[3], "");
}

TEST_F(TaxInsuranceTest, SavingWithoutAPeriodKeepsTheStoredOne) {
  add("tax_op2", {{"den_no", "000321"}, {"na", "前の行"}, {"jibco", 5}, {"jib", 30000}, {"jib36", 30000}});
  labels.Label70 = "000321";
  TaxInsurance tax = opened();
  EXPECT_EQ(tax.boxes().period, 5);
  // Period 0 is not stored, so jibco stays 5 and jib stays 30000, while premiums[4] still updates
  // jib36 to 31000. The row is updated in place, not added.
  tax.boxes().period = 0;
  tax.boxes().premiums[4] = "31,000";
  ASSERT_TRUE(tax.Save_p());
  EXPECT_EQ(stored("jibco").toLongLong(), 5);
  EXPECT_EQ(stored("jib").toLongLong(), 30000);
  EXPECT_EQ(stored("jib36").toLongLong(), 31000);
  EXPECT_EQ(main.scalar("SELECT count(*) FROM tax_op2").toInt(), 1);

  // Label70 names a row that is gone: the boxes stay empty.
  labels.Label70 = "000999";
  EXPECT_EQ(opened().boxes().name, "");
}

TEST_F(TaxInsuranceTest, FailedSaveOrDeleteKeepsLabel70) {
  add("tax_op2", {{"den_no", "000321"}, {"na", "行"}});
  // Reopening the main database read-only makes every write below fail.
  main.close();
  common::dbModule().MainDb = platform::Database::open(testsupport::testFolder() + "/dolka5.mdb", {.readOnly = true});

  labels.Label70 = "000321";
  TaxInsurance tax = opened();
  // The empty name takes the delete path; it fails with a Del_p message and Label70 keeps its key.
  tax.boxes().name.clear();
  EXPECT_FALSE(tax.Save_p());
  EXPECT_EQ(labels.Label70, "000321");
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "Del_p ﾌﾟﾛｼｰｼﾞｬｰ");

  labels.Label70.clear();  // a new slip's first save fails
  tax.boxes().name = "新しい行";
  EXPECT_FALSE(tax.Save_p());
  EXPECT_EQ(labels.Label70, "");
  EXPECT_EQ(testsupport::msgBoxes().calls().back().title, "Save_p ﾌﾟﾛｼｰｼﾞｬｰ");
}

// Every host copies the same fields from a preset; only the estimate host also copies the preset's
// code.
TEST_F(TaxInsuranceTest, PresetCopyByHost) {
  struct Case {
    HostProfile host;
    QString code;
  } cases[] = {{estimateHost(), "K"}, {salesOrderHost(), ""}, {newCarEntryHost(), ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host.programKey.toStdString());
    TaxInsurance tax = opened(c.host);
    EXPECT_EQ(column(tax.presets(), "co"), (QStringList{"A", "K"}));
    // Row 1 of the presets (A, K) is K; its jibco 3 becomes period 3.
    ASSERT_TRUE(tax.copyPreset(1));
    EXPECT_EQ(tax.boxes().code, c.code);
    EXPECT_EQ(tax.boxes().name, "軽自動車");
    EXPECT_EQ(tax.boxes().months[3], "10,800");
    EXPECT_EQ(tax.boxes().weightTax, "6,600");
    EXPECT_EQ(tax.boxes().premiums[2], "17,540");
    EXPECT_EQ(tax.boxes().period, 3);  // 24 months
    ASSERT_TRUE(tax.copyPreset(0));
    EXPECT_EQ(tax.boxes().period, 1);  // 12 months, chosen too
  }
  TaxInsurance tax = opened();
  // Row 5 does not exist: the copy fails and reports under the grid's click procedure.
  EXPECT_FALSE(tax.copyPreset(5));
  EXPECT_EQ(testsupport::msgBoxes().calls().back().title, "MSFlexGrid1_Click ﾌﾟﾛｼｰｼﾞｬｰ");
}

// The ledger changes one preset and deletes the other while the window is
// open: the pick copies the preset as stored now, and a deleted one nothing.
TEST_F(TaxInsuranceTest, PickAfterTheLedgerChangedOrDeletedThePreset) {
  // presets() is read once at open, so it still lists A and K after the ledger changes them.
  TaxInsurance tax = opened();
  main.execute("UPDATE tax_op1 SET na = '軽四', car4 = 11200, jibco = 4, jib = 18040 WHERE co = 'K'");
  main.execute("DELETE FROM tax_op1 WHERE co = 'A'");
  EXPECT_EQ(column(tax.presets(), "co"), (QStringList{"A", "K"}));  // as listed when opened

  // The copy reads K as stored now: 軽四, car4 11200 shown as "11,200", and jibco 4 as period 4.
  ASSERT_TRUE(tax.copyPreset(1));
  EXPECT_EQ(tax.boxes().name, "軽四");
  EXPECT_EQ(tax.boxes().months[3], "11,200");
  EXPECT_EQ(tax.boxes().period, 4);  // 25 months

  testsupport::msgBoxes().reset();
  // A has been deleted: the copy fails with one message and leaves the boxes as K set them.
  EXPECT_FALSE(tax.copyPreset(0));
  ASSERT_EQ(testsupport::msgBoxes().calls().size(), 1u);
  EXPECT_EQ(testsupport::msgBoxes().calls()[0].title, "MSFlexGrid1_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_TRUE(testsupport::msgBoxes().calls()[0].text.contains("3167"));
  EXPECT_TRUE(testsupport::msgBoxes().calls()[0].text.contains("レコードは削除されています。"));
  EXPECT_EQ(tax.boxes().name, "軽四");  // nothing of the deleted preset copied
  EXPECT_EQ(tax.boxes().months[0], "");
  EXPECT_EQ(tax.boxes().period, 4);

  // With Label70 still empty, the save keys the new row by Label999, 000322, and stored() reads it
  // through Label70.
  labels.Label999 = "000322";
  ASSERT_TRUE(tax.Save_p());
  EXPECT_EQ(stored("car4").toLongLong(), 11200);
  EXPECT_EQ(stored("jib").toLongLong(), 18040);
}

TEST_F(TaxInsuranceTest, WeightTaxListByHost) {
  EXPECT_EQ(opened(estimateHost()).boxes().weightTaxList, (QStringList{"4,100", "8,200"}));
  EXPECT_EQ(opened(newCarEntryHost()).boxes().weightTaxList, (QStringList{"4,100", "8,200"}));
  // The sale host does not use jyuu; it shows its own fixed list of 14 amounts.
  EXPECT_EQ(opened(salesOrderHost()).boxes().weightTaxList,
            (QStringList{"5,000", "8,200", "10,000", "12,300", "15,000", "16,400", "20,000", "20,500", "24,600",
                         "25,000", "30,000", "32,800", "41,000", "49,200"}));
}

TEST_F(TaxInsuranceTest, NameOverFortyBytes) {
  TaxInsurance tax = opened();
  // Twenty 車 pass and twenty-one do not, so each counts as two of the forty bytes.
  const QString twenty = QString(20, QChar(u'車'));
  tax.boxes().name = twenty;
  // false means the name fits and nothing changed; true means it was cut back to twenty and
  // "文字数が多すぎます" was shown once.
  EXPECT_FALSE(tax.leaveName());
  tax.boxes().name = twenty + "号";
  EXPECT_TRUE(tax.leaveName());
  EXPECT_EQ(tax.boxes().name, twenty);
  EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{"文字数が多すぎます"});
}

// ---- the window

TEST_F(TaxInsuranceTest, WindowChooserKeysAndSave) {
  TaxInsuranceView window(estimateHost(), labels, pick());
  window.open();
  auto& form = window.form();
  // On activation the name box holds the focus and the slip number.
  activate(form);
  auto* name = form.control<QLineEdit>("Text5");
  EXPECT_TRUE(name->hasFocus());
  EXPECT_EQ(name->text(), "000321");

  // Check1 hides Option4 and Check2 hides Option5; choosing Option6 then sets the weight tax to
  // 3,700.
  form.control<QCheckBox>("Check1")->click();
  EXPECT_FALSE(form.control<QRadioButton>("Option4")->isVisible());
  form.control<QRadioButton>("Option2")->click();
  form.control<QCheckBox>("Check2")->click();
  EXPECT_FALSE(form.control<QRadioButton>("Option5")->isVisible());
  form.control<QRadioButton>("Option6")->click();
  EXPECT_EQ(form.control<QComboBox>("Com1")->currentText(), "3,700");
  grab(form, "tax_insurance");

  // Down moves from the name to January, and Up moves back. Leaving the box formats 1234 as 1,234.
  QTest::keyClick(name, Qt::Key_Down);
  auto* january = form.control<QLineEdit>("Text2(1)");
  EXPECT_TRUE(january->hasFocus());
  typeText(january, "1234");
  QTest::keyClick(january, Qt::Key_Up);
  EXPECT_TRUE(name->hasFocus());
  EXPECT_EQ(january->text(), "1,234");
  auto* december = form.control<QLineEdit>("Text2(12)");
  december->setFocus();
  // Return in December moves on to the weight tax, and Return in the last premium box wraps to the
  // name.
  QTest::keyClick(december, Qt::Key_Return);
  EXPECT_TRUE(form.control<QComboBox>("Com1")->hasFocus());
  auto* last = form.control<QLineEdit>("Text4(6)");
  last->setFocus();
  QTest::keyClick(last, Qt::Key_Return);
  EXPECT_TRUE(name->hasFocus());

  auto* grid = window.grid("MSFlexGrid1");
  // Clicking preset row 1 copies K: its name, and Option1(3) for period 3.
  testsupport::clickCell(grid, 1, 1);
  EXPECT_EQ(name->text(), "軽自動車");
  EXPECT_TRUE(form.control<QRadioButton>("Option1(3)")->isChecked());

  pick().Win_Ret = "stale";
  // 保存 unloads the window, clears the stale Win_Ret, keys the row by the slip number and stores
  // the preset's code K.
  form.control<QPushButton>("保存")->click();
  EXPECT_TRUE(window.unloaded());
  EXPECT_EQ(pick().Win_Ret, "");
  EXPECT_EQ(labels.Label70, "000321");
  EXPECT_EQ(stored("co").toString(), "K");
  EXPECT_EQ(stored("jib").toLongLong(), 17540);
}

// What the window stores is what its boxes show, to the yen: full-width
// digits, a figure with its commas and 円, a negative amount and a blank
// box are taken as they read; a text that is no number (kept in the box as
// typed) is refused by 保存 with the focus on its box, where it would have
// been stored as 0 and the slip shown 0 for it.
TEST_F(TaxInsuranceTest, WindowStoresWhatItsBoxesShow) {
  TaxInsuranceView window(estimateHost(), labels, pick());
  window.open();
  auto& form = window.form();
  activate(form);
  const auto box = [&form](const char* name) { return form.control<QLineEdit>(QString::fromUtf8(name)); };
  const struct {
    const char* box;
    const char* typed;
    const char* column;
    long long stored;
  } taken[] = {{"Text2(1)", "１２３４５", "car1", 12345},
               {"Text2(2)", "1,500,000円", "car2", 1500000},
               {"Text2(3)", "-5000", "car3", -5000},
               {"Text2(4)", " ", "car4", 0},
               {"Text4(1)", "999999999", "jib12", 999999999}};
  for (const auto& c : taken) {
    box(c.box)->setFocus();
    typeText(box(c.box), QString::fromUtf8(c.typed));
  }
  auto* weightTax = form.control<QComboBox>("Com1");
  const struct {
    const char* what;
    QWidget* focus;
    std::function<void()> type;
  } refused[] = {
      {"quote in a month box", box("Text2(5)"), [&] { box("Text2(5)")->setText("'"); }},
      {"Japanese in a premium box", box("Text4(6)"), [&] { box("Text4(6)")->setText("あ"); }},
      {"words in the weight tax", weightTax, [&] { weightTax->setEditText("重い"); }},
  };
  // Each case spoils one box, so 保存 must refuse with the not-a-number message, write no row and
  // leave the focus on that box. The box is then blanked, or the weight tax set to 32,800, before
  // the next case.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    testsupport::msgBoxes().reset();
    c.type();
    form.control<QPushButton>("保存")->click();
    EXPECT_FALSE(window.unloaded());
    EXPECT_EQ(testsupport::msgBoxes().texts(), QStringList{QString::fromUtf16(common::kNotANumberMessage)});
    EXPECT_EQ(main.scalar("SELECT count(*) FROM tax_op2").toInt(), 0);
    EXPECT_EQ(QApplication::focusWidget(), c.focus);
    // Corrected: a blank box stores 0.
    if (auto* edit = qobject_cast<QLineEdit*>(c.focus)) edit->setText(" ");
    else weightTax->setEditText("32,800");
  }
  testsupport::msgBoxes().reset();
  // With every box readable, the save unloads the window silently and stores each parsed value;
  // the untouched car5 stores 0.
  form.control<QPushButton>("保存")->click();
  ASSERT_TRUE(window.unloaded());
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
  for (const auto& c : taken) EXPECT_EQ(stored(c.column).toLongLong(), c.stored) << c.column;
  EXPECT_EQ(stored("jyu").toLongLong(), 32800);
  EXPECT_EQ(stored("car5").toLongLong(), 0);
}

// A name longer than the typing limit but within 40 bytes, copied from a
// preset or stored earlier, is shown and stored whole; typing stops at 20.
TEST_F(TaxInsuranceTest, WindowKeepsLongerNamesWhole) {
  const QString thirty = QString(30, QChar('A'));
  const QString twentyFive = QString("Ｂ") + QString(24, QChar('b'));  // 26 bytes
  // Preset L sorts after A and K as row 2; its thirty ASCII characters fit within forty bytes
  // though past the typing limit.
  add("tax_op1", {{"co", "L"}, {"na", thirty}});
  struct Case {
    const char* what;
    QString stored;   // the slip's row before; empty: none
    int presetRow;    // -1: no preset copied
    QString expected;
  } cases[] = {{"copied preset", "", 2, thirty}, {"stored name", twentyFive, -1, twentyFive}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main.execute("DELETE FROM tax_op2");
    labels.Label70.clear();
    if (!c.stored.isEmpty()) {
      add("tax_op2", {{"den_no", "000321"}, {"na", c.stored}});
      labels.Label70 = "000321";
    }
    testsupport::msgBoxes().reset();
    TaxInsuranceView window(estimateHost(), labels, pick());
    window.open();
    auto& form = window.form();
    activate(form);
    auto* name = form.control<QLineEdit>("Text5");
    if (c.presetRow >= 0) {
      auto* grid = window.grid("MSFlexGrid1");
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                        grid->visualRect(grid->model()->index(c.presetRow, 1)).center());
    }
    EXPECT_EQ(name->text(), c.expected);
    name->setFocus();
    // The cursor is moved to the end so the typed characters would append to the name.
    name->end(false);
    QTest::keyClicks(name, "xyz");  // no longer than it was
    EXPECT_EQ(name->text(), c.expected);
    // Backspace then Z replaces the last character, showing that editing within the length works.
    // Retyping the original character restores the name before the save.
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, "Z");
    EXPECT_EQ(name->text(), c.expected.chopped(1) + "Z");
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, QString(c.expected.back()));
    form.control<QPushButton>("保存")->click();
    EXPECT_TRUE(window.unloaded());
    EXPECT_EQ(stored("na").toString(), c.expected);
    EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
  }

  labels.Label70.clear();  // a new slip's row: the slip number as its name
  main.execute("DELETE FROM tax_op2");
  TaxInsuranceView window(estimateHost(), labels, pick());
  window.open();
  auto* name = window.form().control<QLineEdit>("Text5");
  name->clear();
  // Typing 25 characters keeps only the first 20.
  QTest::keyClicks(name, QString(25, QChar('c')));
  EXPECT_EQ(name->text(), QString(20, QChar('c')));

  // A paste beyond the limit is refused whole with the message, not cut to
  // what fits without a word.
  testsupport::msgBoxes().reset();
  name->selectAll();
  testsupport::enterText(name, testsupport::Entry::Paste, QString(30, QChar('d')));
  EXPECT_EQ(name->text(), QString(20, QChar('c')));
  EXPECT_EQ(testsupport::msgBoxes().calls().size(), 1u);
}

// The slip number already keys the tax row of a saved slip of another kind:
// that row is left alone and the window says why it stays.
TEST_F(TaxInsuranceTest, WindowNeverTakesAnotherSlipsRow) {
  // A row keyed 000321 exists while Label70 is empty, so the new slip's number is taken by another
  // slip's row.
  add("tax_op2", {{"den_no", "000321"}, {"na", "売上の行"}, {"car1", 39500}});
  TaxInsuranceView window(estimateHost(), labels, pick());
  window.open();
  auto& form = window.form();
  activate(form);
  EXPECT_EQ(form.control<QLineEdit>("Text5")->text(), "000321");
  // 保存 is refused: the window stays open, Label70 stays empty, and the other row keeps its name
  // and car1.
  form.control<QPushButton>("保存")->click();
  EXPECT_FALSE(window.unloaded());
  EXPECT_EQ(labels.Label70, "");
  EXPECT_EQ(testsupport::msgBoxes().texts(),
            QStringList{"伝票番号 000321 の税金・保険は、ほかの伝票に登録済みです。この伝票には保存できません。"});
  EXPECT_EQ(main.scalar("SELECT na || '/' || car1 FROM tax_op2").toString(), "売上の行/39500");
  EXPECT_EQ(main.scalar("SELECT count(*) FROM tax_op2").toInt(), 1);
}

TEST_F(TaxInsuranceTest, WindowEmptyPresetGridIgnoresKeys) {
  main.execute("DELETE FROM tax_op1");
  TaxInsuranceView window(estimateHost(), labels, pick());
  window.open();
  activate(window.form());
  auto* grid = window.grid("MSFlexGrid1");
  grid->setFocus();
  // Down, Return and a letter on the empty preset grid raise no message and copy nothing into the
  // name.
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_A}) QTest::keyClick(grid, key);
  QCoreApplication::processEvents();  // the grid's key answer runs once the key is handled
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty());
  EXPECT_EQ(window.form().control<QLineEdit>("Text5")->text(), "000321");
}

TEST_F(TaxInsuranceTest, WindowCloseBoxSavesNothing) {
  pick().Win_Ret = "host";
  TaxInsuranceView window(salesOrderHost(), labels, pick());
  window.open();
  // Closing by the close box leaves the host's Win_Ret as it was, unlike the slip list, and stores
  // no row.
  window.form().close();
  EXPECT_TRUE(window.unloaded());
  EXPECT_EQ(pick().Win_Ret, "host");
  EXPECT_EQ(labels.Label70, "");
  EXPECT_EQ(main.scalar("SELECT count(*) FROM tax_op2").toInt(), 0);
}

}  // namespace
