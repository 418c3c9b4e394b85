// Running a report into its page model: pagination, page numbers, hooks,
// binding, summaries and the design state every run starts from.
#include <gtest/gtest.h>

#include "platform/report/report.h"
#include "platform/tests/report_sample.h"

using namespace platform::report;

namespace {

// The detail rows a page holds, in order, by their first field.
QStringList rowsOnPage(const Page& page) {
  // Collects the text of every txtden_no item on the page in the order findAll returns them, which
  // the sample fills with row keys such as "K00001".
  QStringList out;
  for (const auto* item : page.findAll("txtden_no")) out << item->text;
  return out;
}

// Builds a new Report for each call, so hooks and changes made during one test's run are not
// shared with another test.
Report sampleReport() {
  Report report(reportsample::sampleLayout());
  reportsample::addSampleHooks(report);
  return report;
}

}  // namespace

TEST(ReportEngine, LongDetailBreaksIntoPagesWithHeaderAndPageNumbers) {
  const PageModel model = sampleReport().run(reportsample::sampleRows(125));
  ASSERT_GT(model.pageCount(), 1);
  // The lowest point a detail row may reach on the page: the sheet's height minus 740 twips. No
  // Line5 item on any page may end below it.
  const double footerTop = model.pageSizeTwips().height() - 500 - 240;
  QStringList all;
  for (int p = 0; p < model.pageCount(); ++p) {
    const Page& page = model.pages[p];
    ASSERT_NE(page.find("Label1"), nullptr) << "page header on page " << p + 1;
    EXPECT_EQ(page.find("Label1")->text, "古 物 台 帳");
    // Field1 holds the page's own number, counted from one, and Field2 holds the total page count,
    // which is known only once pagination is done.
    EXPECT_EQ(page.find("Field1")->text, QString::number(p + 1));
    EXPECT_EQ(page.find("Field2")->text, QString::number(model.pageCount()));
    EXPECT_DOUBLE_EQ(page.find("Label1")->rect.top(), 500);
    for (const auto* row : page.findAll("Line5")) EXPECT_LE(row->rect.bottom(), footerTop);
    EXPECT_FALSE(rowsOnPage(page).isEmpty());
    all += rowsOnPage(page);
  }
  ASSERT_EQ(all.size(), 125);
  // With the arguments (i + 1, 5, 10, '0'), the number is padded to five digits, so i = 0 reads
  // "K00001" and i = 124 reads "K00125". This checks that no row is lost, repeated or reordered
  // across page breaks.
  for (int i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], QString("K%1").arg(i + 1, 5, 10, QChar('0')));
  // The report footer follows the last row, on the last page only.
  EXPECT_EQ(model.pages.back().find("Field8")->text, "7,875,000");
  // The first page has no Field8, which shows that the report footer is not repeated on every
  // page.
  EXPECT_EQ(model.pages.front().find("Field8"), nullptr);
}

// Negative margins may move the headers towards the sheet's edge, past it
// even, but never carry rows off the sheet, where they would be lost from the
// print: every row prints, each on the sheet.
TEST(ReportEngine, RowsStayOnTheSheetWhateverTheMargins) {
  const struct {
    double top, bottom;
  } cases[] = {{500, -10}, {500, -3000}, {500, -16000}, {-10, 500}, {-2000, 500}, {-2000, -3000}};
  for (const auto& c : cases) {
    ReportLayout layout = reportsample::sampleLayout();
    layout.pageSetup.topTwips = c.top;
    layout.pageSetup.bottomTwips = c.bottom;
    Report report(layout);
    reportsample::addSampleHooks(report);
    const PageModel model = report.run(reportsample::sampleRows(125));
    const double sheet = model.pageSizeTwips().height();
    QStringList all;
    for (const Page& page : model.pages) {
      for (const auto* row : page.findAll("txtden_no")) {
        EXPECT_GE(row->rect.top(), 0) << c.top << " " << c.bottom;
        // Each row must lie within 0 and the sheet's height, whatever the margins push.
        EXPECT_LE(row->rect.bottom(), sheet) << c.top << " " << c.bottom;
      }
      all += rowsOnPage(page);
    }
    // All 125 rows must appear in every case, so no row may be dropped to keep the others on the
    // sheet.
    EXPECT_EQ(all.size(), 125) << c.top << " " << c.bottom;
  }
}

TEST(ReportEngine, FieldsShowTheirRowFormattedAndBelowTheBandNothing) {
  const PageModel model = sampleReport().run(reportsample::sampleRows(3));
  const Page& page = model.pages.at(0);
  const auto dates = page.findAll("Field4");
  ASSERT_EQ(dates.size(), 3u);
  EXPECT_EQ(dates[1]->text, "2024/01/02");
  // The third row's txtt2 value is shown with a thousands separator.
  EXPECT_EQ(page.findAll("txtt2")[2]->text, "3,000");
  EXPECT_EQ(page.find("txtkdate"), nullptr);  // carrier field under the band
  // Each band lies under the one before, offset by the margins.
  EXPECT_DOUBLE_EQ(dates[0]->rect.top(), 500 + 1695 + 283);
  // The second row's date sits exactly one detail band of 870 twips below the first row's date.
  EXPECT_DOUBLE_EQ(dates[1]->rect.top(), 500 + 1695 + 870 + 283);
  EXPECT_DOUBLE_EQ(dates[0]->rect.left(), 500);
}

TEST(ReportEngine, HooksHideShowAndColourPerRow) {
  const PageModel model = sampleReport().run(reportsample::sampleRows(8));
  const Page& page = model.pages.at(0);
  // Row 4 (index 3) is deleted: its cross is the only one printed.
  ASSERT_EQ(page.findAll("Line11").size(), 1u);
  // Row index 3's band starts three bands of 870 twips down, and the cross lies 71 twips into that
  // band.
  EXPECT_DOUBLE_EQ(page.find("Line11")->rect.top(), 500 + 1695 + 3 * 870 + 71);
  // Three shapes among eight rows means one on every third row.
  EXPECT_EQ(page.findAll("Shape1").size(), 3u);  // rows 0, 3, 6
  EXPECT_EQ(page.find("a_del"), nullptr);         // hidden at design
  // Every other band is painted, starting with the first.
  std::vector<double> painted;
  for (const auto& item : page.items)
    if (item.kind == ItemKind::BandBackground) painted.push_back(item.rect.top());
  ASSERT_EQ(painted.size(), 4u);
  // Consecutive painted backgrounds are two bands apart, so across eight rows exactly four are
  // painted.
  EXPECT_DOUBLE_EQ(painted[1] - painted[0], 2 * 870);
  for (const auto* box : page.findAll("CheckBox1")) EXPECT_TRUE(box->checked);
  for (const auto* box : page.findAll("CheckBox2")) EXPECT_FALSE(box->checked);
}

TEST(ReportEngine, EveryRunAndEveryRowStartFromTheDesign) {
  ReportLayout layout;
  layout.detail().height = 500;
  layout.detail().add(ellipse("Mark", {100, 100, 300, 200})).hidden();
  layout.detail().add(label("Moved", {1000, 0, 1000, 300}, "設計"));
  bool markThisRun = true;
  Report report(layout);
  report.onFormat(BandKind::Detail, [&](ReportRun& run) {
    if (markThisRun) run.item("Mark").visible = true;
    if (run.rowIndex() == 0) {
      run.item("Moved").setLeft(3000);
      run.item("Moved").text = "一行目";
    }
  });
  ReportRows rows({"x"});
  rows.addRow({1});
  rows.addRow({2});

  // Only row 0 is moved and renamed. The second copy of Moved must show the design's text and
  // position again, which shows that each row starts from the design.
  PageModel first = report.run(rows);
  const auto moved = first.pages[0].findAll("Moved");
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_DOUBLE_EQ(moved[0]->rect.left(), 3000);
  EXPECT_EQ(moved[1]->text, "設計");
  EXPECT_DOUBLE_EQ(moved[1]->rect.left(), 1000);
  EXPECT_EQ(first.pages[0].findAll("Mark").size(), 2u);

  markThisRun = false;
  // A second run with the flag cleared shows no Mark at all, so the visibility set in the first
  // run did not carry over into the layout.
  EXPECT_TRUE(report.run(rows).pages[0].findAll("Mark").empty());
}

TEST(ReportEngine, StartHookChangesHoldForTheWholeRun) {
  ReportLayout layout;
  layout.pageSetup.leftTwips = 200;
  layout.detail().height = 400;
  layout.detail().add(image("Picture", {0, 0, 2000, 300}));
  layout.detail().add(label("Caption", {2100, 0, 1000, 300}, "車台番号"));
  Report report(layout);
  report.onReportStart([](ReportRun& run) {
    run.item("Picture").visible = false;
    run.item("Caption").setLeft(1300);
    run.pageSetup().leftTwips = 300;
    run.pageSetup().orientation = orientation::Landscape;
  });
  ReportRows rows({"x"});
  for (int i = 0; i < 3; ++i) rows.addRow({i});
  const PageModel model = report.run(rows);
  EXPECT_TRUE(model.setup.landscape());
  EXPECT_TRUE(model.pages[0].findAll("Picture").empty());
  // The start hook's left of 1300 plus the run's changed page margin of 300 gives 1600 on every
  // row, not only the first.
  for (const auto* caption : model.pages[0].findAll("Caption")) EXPECT_DOUBLE_EQ(caption->rect.left(), 1600);
}

TEST(ReportEngine, WithoutDataTheDetailPrintsOnceAndWithNoRowsNever) {
  ReportLayout layout;
  layout.pageHeader().height = 300;
  layout.pageHeader().add(label("Head", {0, 0, 1000, 300}, "見出し"));
  layout.detail().height = 9000;
  layout.detail().add(field("Field1", {1065, 1470, 1875, 705}));
  Report report(layout);
  int formats = 0;
  report.onFormat(BandKind::Detail, [&](ReportRun& run) {
    ++formats;
    run.item("Field1").text = "トヨタ";
  });

  // Called with no rows, the run formats the detail band once, as if there were a single row.
  const PageModel once = report.run();
  EXPECT_EQ(formats, 1);
  ASSERT_EQ(once.pageCount(), 1);
  EXPECT_EQ(once.pages[0].find("Field1")->text, "トヨタ");

  // An empty row set never formats the detail band, but it still yields one page that carries the
  // page header.
  const PageModel none = report.run(ReportRows({"x"}));
  EXPECT_EQ(formats, 1);
  ASSERT_EQ(none.pageCount(), 1);
  EXPECT_NE(none.pages[0].find("Head"), nullptr);
  EXPECT_EQ(none.pages[0].find("Field1"), nullptr);
}

TEST(ReportEngine, ABandTallerThanThePagePrintsAloneAndTheRunEnds) {
  ReportLayout layout;
  // Margins of 8000 twips at top and bottom leave less room than the 2000-twip detail band needs.
  // Each band is therefore placed alone, one page per row.
  layout.pageSetup.topTwips = layout.pageSetup.bottomTwips = 8000;  // little room left
  layout.detail().height = 2000;
  layout.detail().add(label("Row", {0, 0, 1000, 300}, "行"));
  ReportRows rows({"x"});
  for (int i = 0; i < 3; ++i) rows.addRow({i});
  const PageModel model = Report(layout).run(rows);
  ASSERT_EQ(model.pageCount(), 3);
  for (const auto& page : model.pages) EXPECT_EQ(page.findAll("Row").size(), 1u);
}

TEST(ReportEngine, UnknownItemNamesAreRefusedAndColumnsMatchWithoutCase) {
  ReportLayout layout;
  layout.detail().height = 300;
  // The field is bound to "T5_1" while the column is named "t5_1", so binding must match names
  // without regard to case.
  layout.detail().add(field("Amount", {0, 0, 1000, 300}, "T5_1")).withFormat("#,###");
  Report report(layout);
  // Asking for a name the layout lacks throws std::out_of_range instead of returning some
  // placeholder item.
  report.onReportStart([](ReportRun& run) { EXPECT_THROW(run.item("Nothing"), std::out_of_range); });
  ReportRows rows({"t5_1"});
  rows.addRow({1500000});
  rows.addRow({QVariant()});
  rows.addRow({0});
  const auto amounts = report.run(rows).pages[0].findAll("Amount");
  ASSERT_EQ(amounts.size(), 3u);
  EXPECT_EQ(amounts[0]->text, "1,500,000");
  EXPECT_EQ(amounts[1]->text, "");
  // With the "#,###" format, both a null value and zero print as empty text.
  EXPECT_EQ(amounts[2]->text, "");
}

TEST(ReportEngine, HooksFindTheirItemsOnEveryRowAndPageAndAColumnNamedTwiceReadsTheFirst) {
  ReportLayout layout;
  layout.pageHeader().height = 300;
  layout.pageHeader().add(field("Seen", {0, 0, 1000, 300}));
  layout.detail().height = 300;
  layout.detail().add(field("Value", {0, 0, 1000, 300}, "x"));
  layout.detail().add(field("Copy", {1000, 0, 1000, 300}));
  Report report(layout);
  report.onFormat(BandKind::Detail, [](ReportRun& run) {
    // The detail hook writes to Seen, which belongs to the page header, so items of other bands
    // must be reachable from each row's hook.
    run.item("Copy").text = run.item("Value").text + "/" + run.value("X").toString();
    run.item("Seen").text = "seen";
  });
  ReportRows rows({"x", "X"});
  // The columns "x" and "X" differ only in case and hold i and -i. Row 5 therefore gives "5/5"
  // rather than "5/-5" only if value("X") reads the first column.
  for (int i = 0; i < 100; ++i) rows.addRow({i, -i});
  const PageModel model = report.run(rows);
  // One hundred rows of 300 twips span several pages, so the hook's lookups are exercised after
  // page breaks too.
  ASSERT_GT(model.pageCount(), 1);
  QStringList copies;
  for (const Page& page : model.pages)
    for (const ReportItem* copy : page.findAll("Copy")) copies << copy->text;
  ASSERT_EQ(copies.size(), 100);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(copies[i], QString("%1/%1").arg(i));
}
