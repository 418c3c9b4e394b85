/*
 * Lays out the five tabs of the second environment settings screen and builds the model that ties
 * their boxes to stored keys. The tab functions place frames, labels, boxes and checks through
 * DesignRows, each inside its kFrames tab. keyRows binds each box to its keys with load and save
 * rules. It builds box names with the same helpers the design uses (layoutBox, costName,
 * costAmount, taxable), so both sides name each box alike. envSettings2Model adds save-time checks
 * (cost amounts 1 to 9 are numbers, the contact box has at most four lines) and per-box checks
 * that run on leaving a box.
 */
#include "settings/envsettings2.h"

#include <QRegularExpression>

#include "common/text.h"
#include "platform/msgbox.h"
#include "settings/designrows.h"

namespace settings {
namespace {

using common::LayoutField;
using common::LayoutGroup;
using platform::forms::Control;
using platform::forms::Kind;

// Tab frames in tab order. Each tab function takes its frame by index (0 print layout, 1
// second-hand goods, 2 garage, 3 buy-back, 4 purchase), and envSettings2Design pairs the same
// order with the tab captions.
const std::array<QString, 5> kFrames = {"F印字", "F古物", "F車庫", "F買取", "F仕入"};
// splitContactText pads to this count and refuses a text with more lines.
constexpr int kContactLines = 4;
// Used both as the name boxes' maxLength and as the byte limit of their leave check, so the two
// limits always agree.
constexpr int kCostNameBytes = 15;

// The print-layout grid: a row per report family, a column per key.
struct LayoutRow {
  LayoutGroup group;
  const char* caption;
};
// Row n of the grid is kLayoutRows[n-1]. The design and keyRows both index this table, so
// reordering it moves which stored key each grid box is bound to.
const LayoutRow kLayoutRows[] = {
    {LayoutGroup::Mitumori, "見 積  処 理"}, {LayoutGroup::Tuumon, "注 文  処 理"},
    {LayoutGroup::Zaiko, "在 庫  処 理"},    {LayoutGroup::kobutu, "古 物  処 理"},
    {LayoutGroup::Satei, "車 庫  処 理"},    {LayoutGroup::Kaitori, "買 取  処 理"},
    {LayoutGroup::Tate, "そ の 他　 縦"},    {LayoutGroup::Yoko, "そ の 他 　横"},
};
struct LayoutColumn {
  LayoutField field;
  // layoutBox builds the box names.
  const char* name;     // the boxes of the column are name(1) … name(8)
  const char* heading;
  int width;            // twips
};
const LayoutColumn kMargins[] = {{LayoutField::Top, "Top", "上余白", 675},
                                 {LayoutField::Left, "Left", "左余白", 675},
                                 {LayoutField::Righ, "Righ", "右余白", 675},
                                 {LayoutField::Bottom, "Bottom", "下余白", 675}};
const LayoutColumn kPrinting[] = {{LayoutField::Copies, "Copies", "印刷部数", 675},
                                  {LayoutField::Zoom, "Zoom", "表示倍率", 675},
                                  {LayoutField::Color, "Color", "色", 345},
                                  {LayoutField::Orientation, "Orientation", "方向", 345},
                                  {LayoutField::Layout, "Layout", "罫線", 345}};
// The packed value has 192 in the lowest byte, 192 in the middle byte and 255 in the high byte.
constexpr qint64 kLightBlue = 192 + 192 * 256 + 255 * 65536;
// gridTop puts row 1 at 600 and each later row 330 lower, so row 8 is at 2910.
constexpr int kGridTop = 600, kGridPitch = 330, kGap = 45;

// For example, the Top column in row 3 gives "Top(3)".
QString layoutBox(const LayoutColumn& column, int row) { return QStringLiteral("%1(%2)").arg(column.name).arg(row); }
int gridTop(int row) { return kGridTop + (row - 1) * kGridPitch; }
// The Zaiko and Kaitori rows of both grids get the tinted background.
bool tinted(LayoutGroup group) { return group == LayoutGroup::Zaiko || group == LayoutGroup::Kaitori; }

template <size_t N>
void layoutColumns(DesignRows& d, const QString& frame, const LayoutColumn (&columns)[N]) {
  // Headings and boxes share the same x steps: each column moves right by its width plus 45. The
  // margins give 120, 840, 1560, 2280, ending at 2955 inside the 3060-wide frame. The printing
  // columns give 120, 840, 1560, 1950, 2340, ending at 2685 inside 2840.
  int left = 120;
  for (const LayoutColumn& column : columns) {
    Control& heading = d.label(QStringLiteral("H") + column.name, column.heading, left, 300, column.width, frame);
    // Only the 345-wide columns get font size 8, so their headings fit.
    heading.fontSize = column.width < 675 ? 8 : 0;
    left += column.width + kGap;
  }
  for (int row = 1; row <= int(std::size(kLayoutRows)); ++row) {
    int x = 120;
    for (const LayoutColumn& column : columns) {
      Control& box = d.box(layoutBox(column, row), x, gridTop(row), column.width, frame);
      if (tinted(kLayoutRows[row - 1].group)) box.backColour = kLightBlue;
      x += column.width + kGap;
    }
  }
}

void printLayoutTab(DesignRows& d) {
  const QString tab = kFrames[0];
  // gridTop(8) + 480 = 3390, which leaves room below the last row for all three frames.
  const int height = gridTop(int(std::size(kLayoutRows))) + 300 + 180;
  d.frame("F処理内容", "処理内容", 120, 240, 1440, height, tab);
  for (int row = 1; row <= int(std::size(kLayoutRows)); ++row)
    d.label(QStringLiteral("LLayout(%1)").arg(row), kLayoutRows[row - 1].caption, 120, gridTop(row) + 30, 1240,
            "F処理内容");
  d.frame("F余白設定", "余白設定", 1620, 240, 3060, height, tab);
  layoutColumns(d, "F余白設定", kMargins);
  d.frame("F印刷設定", "印刷設定", 4740, 240, 2840, height, tab);
  layoutColumns(d, "F印刷設定", kPrinting);
}

void usedGoodsTab(DesignRows& d) {
  const QString tab = kFrames[1];
  d.frame("F確認方法", "確認方法", 120, 240, 3600, 720, tab);
  d.box("Text4", 120, 300, 3300, "F確認方法");
  d.frame("F削除", "削除デ－タ", 3900, 240, 3600, 720, tab);
  d.check("Check4", "表示する", 120, 300, 2000, "F削除");
  d.frame("F古物伝票", "伝票番号", 120, 1200, 2400, 720, tab);
  d.box("Text5", 120, 300, 2100, "F古物伝票");
}

void garageTab(DesignRows& d) {
  const QString tab = kFrames[2];
  d.frame("F警察署", "警察署名", 120, 240, 3600, 720, tab);
  d.box("Text13", 120, 300, 3300, "F警察署");
  d.frame("F連絡先", "連絡先", 120, 1080, 7360, 1560, tab);
  // The contact box is 1200 high and multi-line, so the user can type line breaks.
  // splitContactText later splits the text at those breaks into the four stored lines.
  Control& contact = d.box("Text14", 120, 270, 7120, "F連絡先", 1200);
  contact.multiLine = true;
  d.frame("F枚数1", "印刷枚数 １号", 120, 2760, 2400, 720, tab);
  d.box("Text15", 120, 300, 2100, "F枚数1");
  d.frame("F枚数2", "印刷枚数 ２号", 2640, 2760, 2400, 720, tab);
  d.box("Text16", 120, 300, 2100, "F枚数2");
  d.frame("F令和", "令和表示", 5160, 2760, 2320, 720, tab);
  d.check("Check9", "する", 120, 300, 1800, "F令和");
}

void buyBackTab(DesignRows& d) {
  d.frame("F買取伝票", "伝票番号", 120, 240, 2400, 720, kFrames[3]);
  d.box("Text18", 120, 300, 2100, "F買取伝票");
}

// Rows of the cost items: 1 to 5 named, 6 to 8 named by Text1(1) … Text1(3),
// then the repair total and the profit.
const char* const kCostCaptions[] = {"車 両 原 価", "落 札 費 用", "陸  送  費", "ﾅﾝﾊﾞｰ変更料", "名義変 更料",
                                     nullptr,       nullptr,       nullptr,      "修 理 金 額", "販売利益額"};
QString costName(int i) { return QStringLiteral("Text1(%1)").arg(i); }
QString costAmount(int i) { return QStringLiteral("Text3(%1)").arg(i); }
QString taxable(int i) { return QStringLiteral("Check3(%1)").arg(i); }

void purchaseTab(DesignRows& d) {
  const QString tab = kFrames[4];
  const QString f = "F基準値";
  d.frame(f, "基準値・課税区分", 120, 240, 4800, 3960, tab);
  // Row i sits at 300 + (i-1)*370, so row 10 is at 3630 inside the 3960-high frame.
  // kCostCaptions[i-1] decides whether the row gets a fixed caption or an editable name box.
  for (int i = 1; i <= common::kSiireKin.count; ++i) {
    const int top = 300 + (i - 1) * 370;
    if (kCostCaptions[i - 1]) d.label(QStringLiteral("LCost(%1)").arg(i), kCostCaptions[i - 1], 120, top + 30, 1800, f);
    else d.box(costName(i - 5), 120, top, 1800, f);
    d.box(costAmount(i), 2040, top, 1800, f);
    // Row 10 (販売利益額) gets no 課税 check.
    if (i <= 9) d.check(taxable(i), "課税", 3960, top, 720, f);
  }
  d.frame("F丸め", "消費税　丸め処理", 5100, 240, 2400, 1200, tab);
  d.option("Option4", "切り捨て", 120, 270, 2000, "F丸め");
  d.option("Option5", "四捨五入", 120, 570, 2000, "F丸め");
  d.option("Option6", "切り上げ", 120, 870, 2000, "F丸め");
  d.frame("F仕入伝票", "伝票番号", 5100, 1440, 2400, 720, tab);
  d.box("Text25", 120, 300, 2100, "F仕入伝票");
}

// The three rounding options are stored as the codes 1, 2 and 3.
const OptionGroup kTaxRounding{{{"Option4", "1"}, {"Option5", "2"}, {"Option6", "3"}}, "Option5"};
// Amounts are right-aligned with the input mode off. The layout grid boxes use this format too.
constexpr BoxFormat kAmount{.align = Align::Right, .input = InputMode::Off};
constexpr BoxFormat kCounter{.align = Align::Right};

LoadRule contactLines() {
  // Stored lines are joined up to the first empty one.
  return [](SettingsModel& m, const QString& box, const QStringList& stored) { m.setText(box, joinContactLines(stored)); };
}

SaveRule contactSplit() {
  // A text of more than four lines gives no value. The contactLinesFit check refuses such a text
  // before the save reaches this rule.
  return [](const SettingsModel& m, const QString& box) { return splitContactText(m.text(box)); };
}

std::vector<KeyRow> keyRows() {
  std::vector<KeyRow> rows;
  for (int i = 1; i <= common::kSiireINa.count; ++i)
    rows.push_back({.keys = {common::kSiireINa.at(i)}, .box = costName(i),
                    .format = {.align = Align::Centre, .input = InputMode::Hiragana, .maxLength = kCostNameBytes}});
  for (int i = 1; i <= common::kSiireITax.count; ++i) {
    // Amounts 1 to kSiireITax.count are saved through exactNumber, each next to its 課税 flag. A bad
    // stored flag is reported with the given message.
    rows.push_back({.keys = {common::kSiireKin.at(i)}, .box = costAmount(i), .save = save::exactNumber(), .format = kAmount});
    rows.push_back({.keys = {common::kSiireITax.at(i)}, .box = taxable(i), .load = load::trueFalse(QStringLiteral("ＩＮＩファイル設定値不良　ITax?")), .save = save::flag()});
  }
  // Item 10 is bound without a save rule of its own. That is why addCostAmountChecks and
  // costAmountsAreNumbers leave it out of the number check.
  rows.push_back({.keys = {IniKey::Siire_Kin10}, .box = costAmount(10), .format = kAmount});
  // The two slip counters are loaded and shown but never saved, and envSettings2Design disables
  // their boxes.
  rows.push_back({.keys = {IniKey::Siire_IDenNo}, .box = "Text25", .save = save::none(), .format = kCounter});
  rows.push_back({.keys = {IniKey::Siire_ITaxfr}, .box = "F丸め", .load = load::option(kTaxRounding),
                  .save = save::option(kTaxRounding)});
  for (int row = 1; row <= int(std::size(kLayoutRows)); ++row) {
    const auto add = [&](const LayoutColumn& column) {
      // Each grid box is keyed by its row's report family and its column's field. This gives 8
      // rows × 9 columns = 72 rows of the key table.
      rows.push_back({.keys = {common::layoutKey(kLayoutRows[row - 1].group, column.field)},
                      .box = layoutBox(column, row), .format = kAmount});
    };
    for (const LayoutColumn& column : kMargins) add(column);
    for (const LayoutColumn& column : kPrinting) add(column);
  }
  const std::vector<KeyRow> rest = {
      {.keys = {IniKey::kobutu_Kakunin}, .box = "Text4", .format = {.maxLength = 20}},
      {.keys = {IniKey::kobutu_AllDel}, .box = "Check4", .load = load::flag(), .save = save::flag()},
      {.keys = {IniKey::Satei_Police}, .box = "Text13"},
      {.keys = {IniKey::Satei_PSuu}, .box = "Text15"},
      {.keys = {IniKey::Satei_P2Suu}, .box = "Text16"},
      {.keys = {IniKey::Satei_Contact1, IniKey::Satei_Contact2, IniKey::Satei_Contact3, IniKey::Satei_Contact4},
       .box = "Text14", .load = contactLines(), .save = contactSplit()},
      {.keys = {IniKey::Satei_Wareki}, .box = "Check9", .load = load::flag(), .save = save::flag()},
      {.keys = {IniKey::Kaitori_ADenNo}, .box = "Text18", .save = save::none(), .format = kCounter},
  };
  rows.insert(rows.end(), rest.begin(), rest.end());
  return rows;
}

// More than four contact lines are refused before anything is written.
QString contactLinesFit(SettingsModel& model) {
  // An empty result passes. A box name means refused, and that box takes the focus. For example,
  // "a\nb\nc\nd\ne" splits into five lines, so nothing is returned and the message is shown.
  if (splitContactText(model.text("Text14"))) return {};
  platform::msgBox(QStringLiteral("車庫証明、連絡先行数は４行です。"));
  return QStringLiteral("Text14");
}

// A cost-item name longer than its bytes is said, and the focus stays.
void addCostNameChecks(SettingsModel& model) {
  for (int i = 1; i <= common::kSiireINa.count; ++i) {
    const QString box = costName(i);
    // The box name is captured by value, so each handler checks its own name box.
    model.onLeave(box, [&model, box] {
      return model.limitBytes(box, {.bytes = kCostNameBytes, .cut = common::CutRule::Keep,
                                    .message = QStringLiteral("文字数が多すぎます")});
    });
  }
}

// The cost amounts are the defaults of a new purchase, whose save refuses an
// amount beyond the system's range: such an amount is refused on leaving its
// box. Items 1 to 9 are stored as the number they read, so a text that is no
// number is refused on leaving too, and by the save when the box was loaded
// with one: the box never shows a text while 0 is stored.
void addCostAmountChecks(SettingsModel& model) {
  for (int i = 1; i <= common::kSiireKin.count; ++i) {
    const QString box = costAmount(i);
    // Only items 1 to kSiireITax.count are saved as the number they read, so only these are
    // refused when they hold no number.
    const bool storedAsNumber = i <= common::kSiireITax.count;
    model.onLeave(box, [&model, box, storedAsNumber] {
      // The checks short-circuit: a box already refused as no number skips the range check.
      return (storedAsNumber && model.refuseNoNumber(box)) || model.refuseAmountBeyondRange(box);
    });
  }
}

std::vector<Check> costAmountsAreNumbers() {
  std::vector<Check> checks;
  // The same number check runs again at save, for boxes the user never left.
  for (int i = 1; i <= common::kSiireITax.count; ++i) checks.push_back(requireNumber(costAmount(i)));
  return checks;
}

}  // namespace

QString joinContactLines(const QStringList& lines) {
  QStringList shown;
  for (const QString& line : lines) {
    // Lines after the first empty one are dropped. ["a","","c","d"] shows only "a", and the
    // padding that splitContactText adds never shows.
    if (line.isEmpty()) break;
    shown << line;
  }
  return shown.join(QLatin1Char('\n'));
}

std::optional<QStringList> splitContactText(const QString& text) {
  // "\r\n" comes first in the pattern, so a CRLF pair counts as one break and not two.
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
  QStringList lines = text.split(lineBreak);
  // "a\nb" becomes ["a","b"] and is padded to ["a","b","",""]. An empty text splits into [""] and
  // becomes four empty lines.
  if (lines.size() > kContactLines) return std::nullopt;
  while (lines.size() < kContactLines) lines << QString();
  return lines;
}

EnvironmentDesign envSettings2Design() {
  DesignRows d;
  // The tab frames come first, because every tab function then places its frames into one of them.
  d.tabFrames(kFrames, {"印字", "古物", "車庫", "買取", "仕入"});
  printLayoutTab(d);
  usedGoodsTab(d);
  garageTab(d);
  buyBackTab(d);
  purchaseTab(d);
  EnvironmentDesign design;
  design.window.programKey = QStringLiteral("envsettings2");
  design.window.designHidden = {"F丸め", "F古物伝票"};
  // The 課税 checks of items 1 to kSiireITax.count are hidden, as are the rounding frame and the 古物
  // counter.
  for (int i = 1; i <= common::kSiireITax.count; ++i) design.window.designHidden << taxable(i);
  design.window.designDisabled = {"Text25", "Text18"};
  design.title = QStringLiteral("環境設定処理２");
  design.buttonTop = 180;
  design.tabCaptions = {"　印字位置設定　", "　古物処理　", "　車庫証明　　", "　買取契約書　", "　仕入情報　"};
  design.tabFrames = kFrames;
  design.controls = d.take();
  return design;
}

std::unique_ptr<SettingsModel> envSettings2Model() {
  std::vector<Check> checks = costAmountsAreNumbers();
  checks.push_back(contactLinesFit);
  // Checks run in this order: first the cost amounts as numbers, then the contact line count.
  auto model = std::make_unique<SettingsModel>(ScreenKeys{.rows = keyRows(), .checks = std::move(checks)});
  addCostNameChecks(*model);
  addCostAmountChecks(*model);
  return model;
}

}  // namespace settings
