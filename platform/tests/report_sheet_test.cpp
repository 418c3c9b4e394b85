// A sheet in the layout-table form: rows into items (defaults, repeats,
// bands) and a run that reads the page set-up before the fill.
#include <gtest/gtest.h>

#include <QHash>

#include "platform/report/sheet.h"

using namespace platform::report;

namespace {

// Sheet-wide defaults (font, 11 points, middle alignment) apply to each row that does not set its
// own. Rows without a band go to the detail band, and pageKeys.group is the prefix of the settings
// keys, as in Sample_Top below.
SheetDesign sampleDesign() {
  SheetDesign d;
  d.page.orientation = orientation::Landscape;
  d.page.topTwips = 300;
  d.pageKeys = {.group = "Sample"};
  d.width = 8000;
  d.height = 400;
  d.pageHeaderHeight = 600;
  d.font = "ＭＳ Ｐ明朝";
  d.points = 11;
  d.vAlign = VAlign::Middle;
  // The Amount row is repeated 3 times, with names and columns numbered from 2 and each copy 100
  // lower: Amount2/kin2 at top 50, Amount3/kin3 at 150, Amount4/kin4 at 250.
  d.rows = {
      {.band = BandKind::PageHeader, .name = "Title", .rect = {0, 0, 4000, 400}, .text = "一覧", .points = 16},
      {.kind = ItemKind::Field, .band = BandKind::PageHeader, .name = "Page", .rect = {6000, 0, 900, 300},
       .summary = Summary::PageNumber},
      {.kind = ItemKind::Field, .name = "Amount%1", .rect = {100, 50, 900, 225}, .column = "kin%1",
       .format = "#,###", .align = HAlign::Right, .repeat = 3, .pitch = 100, .first = 2},
      {.kind = ItemKind::Field, .name = "Note", .rect = {1000, 0, 3000, 400}, .text = "（空）", .font = "ＭＳ Ｐゴシック",
       .wrap = true},
      {.kind = ItemKind::Line, .name = "Rule", .rect = QRectF(QPointF(0, 390), QPointF(8000, 390)),
       .lineColour = Qt::gray},
      {.kind = ItemKind::RoundedRectangle, .name = "Panel", .rect = {0, 0, 8000, 400}, .fill = Qt::yellow,
       .outline = LineStyle::None, .cornerRadius = 90, .hidden = true},
  };
  return d;
}

// Records what the run gives each hook: the top margin seen at start, the count of page-header
// formats, and, per row, the name column copied into Note.
class CountingFill : public SheetFill {
 public:
  void start(ReportRun& run) override {
    startTop = run.pageSetup().topTwips;
    // A setting the fill itself rejects; the run lists it in badSettings beside the unparseable
    // Sample_Left.
    addBadSetting("Sample_Colour");
  }
  void fill(ReportRun& run) override { run.item("Note").text = run.value("name").toString(); }
  void formatBand(BandKind band, ReportRun&) override {
    if (band == BandKind::PageHeader) ++headers;
  }
  double startTop = 0;
  int headers = 0;
};

}  // namespace

TEST(ReportSheet, RowsBecomeItemsWithTheSheetsDefaults) {
  const ReportLayout layout = sheetLayout(sampleDesign());
  EXPECT_EQ(layout.pageSetup.topTwips, 300);
  EXPECT_EQ(layout.printWidth, 8000);
  EXPECT_EQ(layout.band(BandKind::PageHeader).height, 600);
  ASSERT_EQ(layout.band(BandKind::PageHeader).items.size(), 2u);
  EXPECT_EQ(layout.band(BandKind::PageHeader).find("Page")->summary, Summary::PageNumber);

  const Band& detail = layout.band(BandKind::Detail);
  // A repeated row: numbered names and columns, each a pitch lower.
  struct Case {
    const char* name;
    const char* column;
    double top;
  } cases[] = {{"Amount2", "kin2", 50}, {"Amount3", "kin3", 150}, {"Amount4", "kin4", 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReportItem* item = detail.find(c.name);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->dataField, c.column);
    EXPECT_DOUBLE_EQ(item->rect.top(), c.top);
    EXPECT_EQ(item->font.family, "ＭＳ Ｐ明朝");
    EXPECT_EQ(item->font.pointSize, 11);
    EXPECT_EQ(item->hAlign, HAlign::Right);
    EXPECT_EQ(item->vAlign, VAlign::Middle);
    EXPECT_FALSE(item->wordWrap);
    EXPECT_EQ(item->format, "#,###");
  }
  // Numbering starts at .first, so no item takes the number 1.
  EXPECT_EQ(detail.find("Amount1"), nullptr);

  const ReportItem* note = detail.find("Note");
  EXPECT_EQ(note->text, "（空）");  // a field the fill sets starts from its text
  EXPECT_TRUE(note->dataField.isEmpty());
  EXPECT_TRUE(note->wordWrap);
  EXPECT_EQ(note->font.family, "ＭＳ Ｐゴシック");
  EXPECT_EQ(note->lineStyle, LineStyle::None);

  const ReportItem* rule = detail.find("Rule");
  // A line row that sets only its colour still gets a solid style.
  EXPECT_EQ(rule->lineStyle, LineStyle::Solid);
  EXPECT_EQ(rule->lineColour, QColor(Qt::gray));
  EXPECT_EQ(rule->rect.bottomRight(), QPointF(8000, 390));

  const ReportItem* panel = detail.find("Panel");
  EXPECT_EQ(panel->lineStyle, LineStyle::None);
  // A fill colour makes the panel opaque, and hidden makes it invisible.
  EXPECT_TRUE(panel->opaque);
  EXPECT_EQ(panel->backColour, QColor(Qt::yellow));
  EXPECT_EQ(panel->cornerRadius, 90);
  EXPECT_FALSE(panel->visible);
}

TEST(ReportSheet, RunReadsThePageSetupBeforeTheFillAndListsBadSettings) {
  // Sample_Top 720 replaces the design's 300 before start() runs. Sample_Left does not parse as a
  // number and is listed as bad.
  const QHash<QString, QString> settings = {{"Sample_Top", "720"}, {"Sample_Left", "abc"}};
  const SettingsReader read = [&](const QString& key) { return settings.value(key); };
  ReportRows rows({"name"});
  rows.addRow({QStringLiteral("佐藤")});
  rows.addRow({QStringLiteral("鈴木")});

  CountingFill fill;
  const SheetRun run = runSheet(sampleDesign(), fill, &rows, read);
  EXPECT_EQ(fill.startTop, 720);
  EXPECT_EQ(run.model.setup.topTwips, 720);
  EXPECT_TRUE(run.badSettings.contains("Sample_Left"));
  EXPECT_TRUE(run.badSettings.contains("Sample_Colour"));
  ASSERT_EQ(run.model.pageCount(), 1);
  // Two rows fit on one page, so the page header is formatted once.
  EXPECT_EQ(fill.headers, 1);
  QStringList notes;
  // One Note per printed row, in row order, each holding the text fill() set.
  for (const ReportItem* item : run.model.pages[0].findAll("Note")) notes << item->text;
  EXPECT_EQ(notes, (QStringList{"佐藤", "鈴木"}));

  // Without data the detail prints once.
  CountingFill once;
  // A null row source is accepted; findAll then yields the single Note of that one detail.
  EXPECT_EQ(runSheet(sampleDesign(), once, nullptr, read).model.pages[0].findAll("Note").size(), 1u);
}
