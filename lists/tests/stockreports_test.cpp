// The stock list's reports: the cars of the search state, the three
// layouts' fills and totals, the picture list's equipment and picture, the
// page set-up of Zaiko, the print choice window, and the PDFs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDate>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

#include "lists/printchoice.h"
#include "lists/stockreports.h"
#include "listsfixture.h"

using namespace lists;
using namespace liststest;
using platform::report::ItemKind;
using testsupport::msgBoxes;

namespace {

// Fixture for the stock reports: each test starts from ListsTest with the Zaiko page set-up
// written, adds zaiko rows through addCar, and builds report rows through stockReportRows. A test
// that runs several reports through one StockReports object sees that object's row counts carried
// from run to run.
class StockReportsTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    // Written after the base SetUp so that every test starts from 500-twip margins and orientation
    // "2". The tests show that "2" gives the list and the cost list a landscape page. A test
    // changes one key with setIni afterwards, for example Zaiko_Top "abc" or Zaiko_Orientation
    // "1".
    const std::pair<const char*, const char*> setup[] = {
        {"Zaiko_Top", "500"},  {"Zaiko_Left", "500"}, {"Zaiko_Righ", "500"},  {"Zaiko_Bottom", "500"},
        {"Zaiko_Zoom", "-1"}, {"Zaiko_Color", "1"},  {"Zaiko_Copies", "1"}, {"Zaiko_Orientation", "2"}};
    for (const auto& [key, value] : setup) setIni(key, value);
  }
  void addCar(const QString& number, const QString& bought, Values more = {}) {
    // Defaults make a named, priced, unsold car (delfr 0). The number goes into den_no, iden_no
    // and t2, and t2 is the column carsOf reads back.
    Values values = {{"den_no", number}, {"iden_no", number}, {"idate", bought}, {"t1_1", "カローラ"},
                     {"t1_2", "1.5G"}, {"t2", number}, {"hanbai", 1200000}, {"delfr", 0}};
    // Each entry of `more` replaces the default of the same column or is appended, so addRow gets
    // each column once. A QVariant() value writes a null, as S2's car name does below.
    for (const auto& [column, value] : more) {
      auto known = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; });
      if (known == values.end()) values.emplace_back(column, value);
      else known->second = value;
    }
    schema::fixtures::addRow(db, "zaiko", values);
  }
  // Reads rows the way the List report would for the selection. The result is the t2 values in the
  // order the report prints them, which are the numbers addCar was given.
  QStringList carsOf(const StockSelection& selection) {
    QStringList out;
    const auto rows = stockReportRows(db, StockReport::List, selection);
    for (int i = 0; i < rows.count(); ++i) out << rows.value(i, "t2").toString();  // the test's car number
    return out;
  }
  platform::report::SheetRun run(StockReports& reports, StockReport report, const StockSelection& selection = {}) {
    // Reports build their rows from the same selection the report prints, with the current ini
    // settings, and find picture files relative to the test folder (S1.png, ../S1.png).
    return reports.run(report, stockReportRows(db, report, selection), settings(), testsupport::testFolder());
  }
  // Whether each detail row of the first page lies on the tint.
  static std::vector<bool> tintedRows(const platform::report::PageModel& model, const QString& field) {
    // Only the first page is inspected. A row counts as tinted when the centre of its field's
    // rectangle lies inside any BandBackground item, so the vector's index is the detail row's
    // index on that page.
    const auto& page = model.pages.at(0);
    std::vector<bool> out;
    for (const auto* row : page.findAll(field)) {
      bool tinted = false;
      for (const auto& item : page.items)
        if (item.kind == ItemKind::BandBackground && item.rect.contains(row->rect.center())) tinted = true;
      out.push_back(tinted);
    }
    return out;
  }
};

}  // namespace

TEST_F(StockReportsTest, CarsOfTheSearchStateWhenPrintingStarts) {
  // S3 is named ワゴンＲ and priced 0. S2 has a null name and 軽油 fuel. S4 is deleted and so appears in
  // no case. S5's name holds an apostrophe and its price is 12,345,680.
  addCar("S3", "2024/03/01", {{"t1_1", "ワゴンＲ"}, {"hanbai", 0}});
  addCar("S1", "2024/01/01");
  addCar("S2", "2024/02/01", {{"t1_1", QVariant()}, {"gasu", "軽油"}});
  addCar("S4", "2023/12/01", {{"delfr", 1}});
  addCar("S5", "2024/04/01", {{"t1_1", "マーク'X"}, {"hanbai", 12345680}});
  using S = StockSearch;
  // With the frame hidden, the text is ignored and the cars come in purchase order: S1 Jan, S2
  // Feb, S3 Mar, S5 Apr. An empty name search drops S2 because its name is null. The range 0 to
  // "１，２００，０００円" takes the 1,200,000 cars S1 and S2 plus S3 at 0. The bound 12,345,679 lies one
  // below S5's price, so only S5 matches.
  struct Case {
    const char* what;
    StockSelection selection;
    QStringList cars;  // price search: in any order
  } cases[] = {
      {"search frame hidden: every unsold car by purchase", {.searchShown = false, .text = "ワゴン"},
       {"S1", "S2", "S3", "S5"}},
      {"car name containing the text", {.searchShown = true, .text = "ワゴン"}, {"S3"}},
      {"an apostrophe is a character", {.searchShown = true, .text = "'"}, {"S5"}},
      {"car name with an empty text: cars with a name", {.searchShown = true}, {"S1", "S3", "S5"}},
      {"fuel", {.searchShown = true, .search = S::Fuel, .text = "軽"}, {"S2"}},
      {"price without a range: the cars priced 0", {.searchShown = true, .search = S::Price}, {"S3"}},
      {"price range, both ends included",
       {.searchShown = true, .search = S::Price, .lower = "0", .upper = "１，２００，０００円"},
       {"S1", "S2", "S3"}},
      {"a bound single precision cannot hold", {.searchShown = true, .search = S::Price, .lower = "12,345,679",
                                                .upper = "12345680"}, {"S5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList cars = carsOf(c.selection), expected = c.cars;
    // Only price searches are compared as sets; every other case also checks the order the report
    // prints.
    if (c.selection.search == S::Price) {
      cars.sort();
      expected.sort();
    }
    EXPECT_EQ(cars, expected);
  }
}

TEST_F(StockReportsTest, CostListSumsAndTotalsExactly) {
  // Three identical cars give totals of three times each figure. S4's fractions test rounding: its
  // 0.1, 0.2 and 0.7 print as 0 in its row but still add to the totals.
  for (const char* number : {"S1", "S2", "S3"})
    addCar(number, "2024/01/01",
           {{"t3_1", 9000001}, {"t3_2", 10000}, {"t3_3", 20000}, {"t3_4", 0}, {"t3_5", 5000}, {"t3_6", 39500},
            {"t3_7", QVariant()}, {"t3_8", 1234567}, {"t3_9", 1}, {"t3_12", 55000}, {"l27", 9500000}});
  addCar("S4", "2024/01/02", {{"t3_1", 0.1}, {"t3_2", 0.2}, {"l27", 0.7}});
  StockReports reports;
  const auto sheet = run(reports, StockReport::Costs);
  EXPECT_EQ(texts(sheet.model, "Field4"), (QStringList{"2024/01/01", "2024/01/01", "2024/01/01", "2024/01/02"}));
  // 35,000 is what t3_2 to t3_5 add up to: 10,000 + 20,000 + 0 + 5,000. S4 shows 0 for its 0.2.
  EXPECT_EQ(texts(sheet.model, "Field5"), (QStringList{"35,000", "35,000", "35,000", "0"}));
  EXPECT_EQ(texts(sheet.model, "Field6"), (QStringList{"39,500", "39,500", "39,500", "0"}));
  EXPECT_EQ(texts(sheet.model, "Field7"), (QStringList{"1", "1", "1", "0"}));
  // This field and its total Field15 (3 × 1,234,567 = 3,703,701) print without separators, and
  // S4's null prints empty.
  EXPECT_EQ(texts(sheet.model, "txtt3_8"), (QStringList{"1234567", "1234567", "1234567", ""}));
  // 3 × 9,000,001 = 27,000,003. S4's 0.1 is added but does not show under "#,##0".
  EXPECT_EQ(texts(sheet.model, "Field8"), QStringList{"27,000,003"});
  EXPECT_EQ(texts(sheet.model, "Field18"), QStringList{"105,000"});
  EXPECT_EQ(texts(sheet.model, "Field19"), QStringList{"118,500"});
  EXPECT_EQ(texts(sheet.model, "Field20"), QStringList{"3"});
  EXPECT_EQ(texts(sheet.model, "Field15"), QStringList{"3703701"});
  EXPECT_EQ(texts(sheet.model, "Field22"), QStringList{"165,000"});
  EXPECT_EQ(texts(sheet.model, "Field21"), QStringList{"28,500,001"});  // 28,500,000.7, as "#,##0" rounds
  EXPECT_TRUE(texts(sheet.model, "Field9").isEmpty());  // the single items' totals do not print
  EXPECT_EQ(texts(sheet.model, "Label110"), QStringList{"合　　　　　　計"});
}

TEST_F(StockReportsTest, PictureListEquipmentPictureAndPortrait) {
  // S1's picture loads. S2 names a file that does not exist, S3 a path outside the folder, and S4
  // a file that is not a picture; none of the three loads.
  QImage picture(3000, 2000, QImage::Format_RGB32);
  picture.fill(Qt::darkBlue);
  ASSERT_TRUE(picture.save(testsupport::testFolder() + "/S1.png"));
  QFile notAPicture(testsupport::testFolder() + "/S4.png");
  ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
  notAPicture.write("not a picture");
  notAPicture.close();
  addCar("S1", "2024/01/01", {{"jiko", 1}, {"ps", 1}, {"nabi", -1}, {"pic_print", "S1.png"}, {"date42", "2026/05/31"}});
  addCar("S2", "2024/01/02", {{"ps", 1}, {"pic_print", "missing.png"}});
  addCar("S3", "2024/01/03", {{"pic_print", "../S1.png"}, {"pw", 1}, {"rsupo", 1}});
  addCar("S4", "2024/01/04", {{"pic_print", "S4.png"}});
  StockReports reports;
  const auto pictures = run(reports, StockReport::Pictures);
  // nabi -1 prints like a flag set to 1. A car without the first flag starts with a space, and S4
  // with no flags prints an empty field.
  EXPECT_EQ(texts(pictures.model, "Field6"), (QStringList{"事故車 ＰＳ ナビ", " ＰＳ", " ＰＷ Ｒスポ", ""}));
  EXPECT_EQ(texts(pictures.model, "Field5"), (QStringList{"2026/05/31", "", "", ""}));
  std::vector<bool> loaded;
  for (const auto* image : pictures.model.pages[0].findAll("Image1")) loaded.push_back(!image->picture().isNull());
  EXPECT_EQ(loaded, (std::vector<bool>{true, false, false, false}));
  // Read no larger than the box needs at 150 dots an inch, its shape kept.
  const QImage printed = pictures.model.pages[0].find("Image1")->picture();
  // The 3000×2000 source comes out at 295×196, both close to the ratio 1.5.
  EXPECT_EQ(printed.size(), QSize(295, 196));
  // None of the three pictures that fail to load raises a message box.
  EXPECT_TRUE(msgBoxes().calls().empty());
  // The picture list is portrait whatever the ini holds, while the list and cost list follow
  // Zaiko_Orientation. The last check shows "1" turning the list portrait.
  EXPECT_FALSE(pictures.model.setup.landscape());
  EXPECT_TRUE(run(reports, StockReport::List).model.setup.landscape());
  EXPECT_TRUE(run(reports, StockReport::Costs).model.setup.landscape());
  setIni("Zaiko_Orientation", "1");
  EXPECT_FALSE(run(reports, StockReport::List).model.setup.landscape());
}

// The page model names each car's picture file and holds none decoded; the
// pictures are read as the PDF is written, and a missing one prints an empty box.
TEST_F(StockReportsTest, PictureListHoldsNoDecodedPicturesAndItsPdfShowsThem) {
  QImage picture(600, 400, QImage::Format_RGB32);
  picture.fill(Qt::darkBlue);
  const QString original = testsupport::testFolder() + "/blue.png";
  ASSERT_TRUE(picture.save(original));
  // 40 cars at seven a page make five full pages and one of five, so six pages. Car 9 gets no
  // file, yet its row still names S009.png.
  const int cars = 40;
  for (int i = 1; i <= cars; ++i) {
    const QString number = QStringLiteral("S%1").arg(i, 3, 10, QChar('0'));
    if (i != 9) { ASSERT_TRUE(QFile::copy(original, testsupport::testFolder() + "/" + number + ".png")); }
    addCar(number, QDate(2024, 1, 1).addDays(i).toString("yyyy/MM/dd"), {{"pic_print", number + ".png"}});
  }
  StockReports reports;
  const auto sheet = run(reports, StockReport::Pictures);
  ASSERT_EQ(sheet.model.pageCount(), 6);  // seven cars a page
  int named = 0;
  for (const auto& page : sheet.model.pages)
    for (const auto* item : page.findAll("Image1")) {
      // No item holds a decoded image. imageFile is set for all 40 cars, the missing one included.
      EXPECT_TRUE(item->image.isNull());
      named += !item->imageFile.isEmpty();
    }
  EXPECT_EQ(named, cars);

  // The second page as pdftoppm draws it at 72 dots an inch (20 twips a dot):
  // the centre of each box is the picture's blue, but the missing ninth car's.
  const QString pdf = testsupport::testFolder() + "/pictures.pdf";
  ASSERT_TRUE(platform::report::writePdf(sheet.model, pdf));
  const QString png = testsupport::testFolder() + "/pictures-2";
  // Only page 2 is drawn (-f 2 -l 2), and -singlefile writes png + ".png" without a page suffix. A
  // nonzero exit, including a missing pdftoppm, fails the test.
  ASSERT_EQ(QProcess::execute("pdftoppm", {"-png", "-r", "72", "-f", "2", "-l", "2", "-singlefile", pdf, png}), 0);
  const QImage page(png + ".png");
  ASSERT_FALSE(page.isNull());
  std::vector<bool> blue;
  for (const auto* item : sheet.model.pages[1].findAll("Image1")) {
    // Item rectangles are in twips, and dividing by 20 gives pixels at 72 dots an inch. Page 2
    // holds cars 8 to 14, so its second box is car 9's.
    const QColor c = page.pixelColor((item->rect.center() / 20).toPoint());
    blue.push_back(c.red() < 40 && c.green() < 40 && c.blue() > 100);
  }
  EXPECT_EQ(blue, (std::vector<bool>{true, false, true, true, true, true, true}));
}

// Three rows per run. The first List run tints rows 1 and 3. The second run goes on from row 4
// with the same object, so its rows 4, 5 and 6 come out untinted, tinted, untinted. The Costs run
// and a new object each start over at a tinted first row.
TEST_F(StockReportsTest, EveryOtherRowTintedAndTheCountKeptPerReportObject) {
  for (const char* number : {"S1", "S2", "S3"}) addCar(number, "2024/01/01");
  StockReports reports;
  EXPECT_EQ(tintedRows(run(reports, StockReport::List).model, "txtt1_1"), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(tintedRows(run(reports, StockReport::List).model, "txtt1_1"), (std::vector<bool>{false, true, false}));
  // Each of the three reports counts its own rows.
  EXPECT_EQ(tintedRows(run(reports, StockReport::Costs).model, "txtt1_1"), (std::vector<bool>{true, false, true}));
  StockReports fresh;
  EXPECT_EQ(tintedRows(run(fresh, StockReport::List).model, "txtt1_1"), (std::vector<bool>{true, false, true}));
}

TEST_F(StockReportsTest, PrintChoiceShowsTheChosenReportWithTheOneWarning) {
  addCar("S1", "2024/01/01");
  // An unreadable margin gives exactly one message box naming its key. The page still comes out
  // with a top margin of 500 twips.
  setIni("Zaiko_Top", "abc");
  StockReports reports;
  RecordingOutput output;
  // The window opens with the list report chosen. F4 on the print button prints nothing, while
  // Return on the focused button prints the chosen report and unloads the window.
  PrintChoiceWindow window(reports, {}, output);
  window.open();
  EXPECT_EQ(window.chosen(), StockReport::List);
  auto* print = window.form().control<QAbstractButton>("BPrint");
  QTest::keyClick(print, Qt::Key_F4);  // no key of its own
  EXPECT_TRUE(output.shown.empty());
  QTest::mouseClick(window.form().control<QRadioButton>("Option3"), Qt::LeftButton);
  EXPECT_EQ(window.chosen(), StockReport::Pictures);
  print->setFocus();
  QTest::keyClick(print, Qt::Key_Return);
  ASSERT_EQ(output.shown.size(), 1u);
  EXPECT_TRUE(window.unloaded());
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_TRUE(msgBoxes().texts()[0].contains("Zaiko_Top"));
  const auto& shown = output.shown[0];
  EXPECT_EQ(shown.setup.topTwips, 500);  // setup's value
  EXPECT_EQ(ListsTest::texts(shown, "Label1"), QStringList{"在庫画像一覧印刷"});
}

TEST_F(StockReportsTest, APrinterTheMachineLacksIsReportedAndNothingShown) {
  addCar("S1", "2024/01/01");
  // A printer name the machine does not have stops show before any output, with a single box.
  setIni("System_Print", "どこにもない プリンター");
  StockReports reports;
  RecordingOutput output;
  reports.show(StockReport::Costs, {}, output);
  EXPECT_TRUE(output.shown.empty());
  EXPECT_EQ(msgBoxes().texts(), QStringList{"プリンター設定不良 "});
}

TEST_F(StockReportsTest, EachReportOverThreePagesAsPdf) {
  // 60 cars, each costing 1,000,000. Purchase days run i % 28 + 1, so car 1 is bought on the 2nd.
  // The list takes 28 rows a page (28+28+4), the cost list 29 (29+29+2), and the picture list 15
  // cars at seven a page (7+7+1), so each report makes three pages.
  for (int i = 1; i <= 60; ++i)
    addCar(QStringLiteral("S%1").arg(i, 3, 10, QChar('0')),
           QStringLiteral("2024/01/%1").arg(i % 28 + 1, 2, 10, QChar('0')),
           {{"t3_1", 1000000}, {"l27", 1100000}, {"km", 45000}, {"t1_4", "パールホワイト"},
            {"t2", "オートオークション"}, {"date42", "2026/03/31"}, {"syonen", "2019"}, {"gasu", "ガソリン"},
            {"t1_3", "AT"}, {"ps", 1}, {"aw", 1}});
  StockReports reports;
  struct Case {
    StockReport report;
    const char* name;
    const char* title;
    int cars;
    const char* shows;
  } cases[] = {{StockReport::List, "在庫一覧", "在庫車両一覧印刷", 60, "2024/01/02カローラ1.5GAT45,000パールホワイト"},
               {StockReport::Costs, "金額一覧", "在庫金額一覧印刷", 60, "合計60,000,000"},
               {StockReport::Pictures, "写真一覧", "在庫画像一覧印刷", 15, "ＰＳＡＷ"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SUBSTR drops the leading "S", and every car numbered above c.cars is marked deleted so that
    // it leaves the report.
    db.execute("UPDATE zaiko SET delfr = CASE WHEN CAST(SUBSTR(den_no, 2) AS INTEGER) <= ? THEN 0 ELSE 1 END",
               {c.cars});
    const auto sheet = run(reports, c.report);
    ASSERT_EQ(sheet.model.pageCount(), 3);
    const QString text = pdfText(sheet.model, c.name);
    // Each page carries its own header, so the title, the firm's name and the creation date each
    // appear once per page: three times in all.
    EXPECT_EQ(text.count(QString::fromUtf8(c.title)), 3);
    // The cost list's total 合計60,000,000 is 60 × 1,000,000.
    EXPECT_EQ(text.count(QStringLiteral("株式会社サンプル自動車")), 3);
    EXPECT_EQ(text.count(QStringLiteral("2025年6月30日作成")), 3);
    for (int p = 1; p <= 3; ++p) EXPECT_TRUE(text.contains(QStringLiteral("%1／3ページ").arg(p)));
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.shows))) << text.left(600).toStdString();
  }
}

// Rows that fill their pages exactly: none lost or printed twice at a break,
// no empty page after the last full one, and the cost totals, which need
// more room than a full page has left, alone on a page the page count counts.
TEST_F(StockReportsTest, RowsFillingPagesExactlyBreakCleanly) {
  // Every car costs 1,000, so the cost list's Field8 total is the number of cars times 1,000.
  for (int i = 1; i <= 58; ++i)
    addCar(QStringLiteral("S%1").arg(i, 3, 10, QChar('0')), QStringLiteral("2024/01/01"), {{"t3_1", 1000}});
  StockReports reports;
  struct Case {
    const char* what;
    StockReport report;
    int cars;
    // The list holds 28 rows a page and the cost list 29. The totals fit under 26 rows (55 cars:
    // 29 + 26) but not under 27 (56 cars), and then take a third page of their own.
    std::vector<int> rowsPerPage;  // the totals' page counts 0
  } cases[] = {
      {"list: two full pages", StockReport::List, 56, {28, 28}},
      {"list: one row past", StockReport::List, 57, {28, 28, 1}},
      {"costs: two full pages, totals on a third", StockReport::Costs, 58, {29, 29, 0}},
      {"costs: totals fit under the last rows", StockReport::Costs, 55, {29, 26}},
      {"costs: totals just do not fit", StockReport::Costs, 56, {29, 27, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db.execute("UPDATE zaiko SET delfr = CASE WHEN CAST(SUBSTR(den_no, 2) AS INTEGER) <= ? THEN 0 ELSE 1 END",
               {c.cars});
    const auto sheet = run(reports, c.report);
    const auto& model = sheet.model;
    ASSERT_EQ(model.pageCount(), int(c.rowsPerPage.size()));
    QStringList printed;
    for (int p = 0; p < model.pageCount(); ++p) {
      const auto& page = model.pages[p];
      // txtt2 is a field of the list's rows only, txtt3_1 of the cost list's.
      EXPECT_EQ(int(page.findAll("txtt2").size() + page.findAll("txtt3_1").size()), c.rowsPerPage[p])
          << "page " << p + 1;
      const auto* number = page.find("Field1");
      const auto* count = page.find("Field2");
      ASSERT_TRUE(number && count) << "page " << p + 1;
      // Field1 is the page number and Field2 the page count. Both appear on every page, the
      // totals-only page included.
      EXPECT_EQ(number->text, QString::number(p + 1));
      EXPECT_EQ(count->text, QString::number(model.pageCount()));
      for (const auto* cell : page.findAll("Field4")) printed << cell->text;
    }
    // Field4 cells gathered across all pages must equal the cars, so no row is lost or printed
    // twice at a break.
    EXPECT_EQ(printed.size(), c.cars);
    if (c.report == StockReport::Costs) {
      EXPECT_EQ(texts(model, "Field8"), QStringList{QString::number(c.cars) + ",000"});
      EXPECT_NE(model.pages.back().find("Field8"), nullptr);
    }
  }
}
