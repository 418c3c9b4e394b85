/*
 * Builds the design and the model of the envsettings1 environment screen. The design fills the
 * five stacked tab frames through DesignRows in a fixed order, so the tab order runs through the
 * tabs one after another. The model ties each box, check and option group to an ini key, with its
 * load and save rules and its input format. Leave rules are added to the two fee columns of the
 * defaults tab: they refuse amounts beyond the system's range and keep each column's last box as
 * the sum of the others. The rate box gets the same refusal as a slip's rate box.
 */
#include "settings/envsettings1.h"

#include <memory>

#include "common/amountbox.h"
#include "common/values.h"
#include "platform/colours.h"
#include "platform/msgbox.h"
#include "schema/schema.h"
#include "settings/designrows.h"

namespace settings {
namespace {

using namespace platform::forms;

const QString kTitle = QStringLiteral("環境設定");
// The taxable column has 12 items plus the total in row 13; the non-taxable column has 7 items
// plus the total in row 8.
constexpr int kTaxableRows = 13, kFreeRows = 8;

// Boxes of the fee columns: taxable "Suu7(1)" … "Suu7(13)", non-taxable
// "Suu8(1)" … "Suu8(8)"; the last of each column is its total.
QString taxable(int row) { return QStringLiteral("Suu7(%1)").arg(row); }
QString taxFree(int row) { return QStringLiteral("Suu8(%1)").arg(row); }
// Na5(1) to Na5(6) name the taxable rows 7 to 12; Na5(7) and Na5(8) name the non-taxable rows 6
// and 7.
QString feeName(int n) { return QStringLiteral("Na5(%1)").arg(n); }

using Controls = DesignRows;

// Index 0 to 4 is tab 1 to 5, in the same order as the tab captions in envSettings1Design.
const std::array<QString, 5> kFrames = {"F環境", "F規定", "F見積", "F注文", "F新車"};

void environmentTab(Controls& c) {
  const QString tab = kFrames[0];
  c.frame("FDenNo", "伝票番号", 120, 180, 1800, 720, tab);
  c.box("DenNo", 120, 300, 1560, "FDenNo");
  c.frame("FNebiki", "車両値引き名", 2040, 180, 5540, 720, tab);
  c.box("Nebiki", 120, 300, 5300, "FNebiki");
  c.frame("FPrint", "プリンター設定", 120, 1020, 7460, 720, tab);
  c.label("LabelPrint", "使用するプリンタ－", 120, 330, 1700, "FPrint");
  c.box("Print", 1860, 300, 4200, "FPrint");
  c.button("PrintGet", "取得", 6180, 270, 1080, "FPrint");
  // PrintList takes a tab index because it is added through add(). It stands over the Print box
  // and is among the design-hidden controls.
  Control& list = c.add(control("PrintList", Kind::Grid, 1860, 300, 4200, 300, QString(), "FPrint"));
  list.items = QStringList{"使用可能なプリンタ　リスト"};
  c.frame("FHanNo", "専用注文書　版数", 120, 1860, 3600, 1320, tab);
  c.check("HanNo", "二版を利用する", 120, 270, 3300, "FHanNo");
  c.check("Rentai", "保証人警告解除", 120, 600, 3300, "FHanNo");
  c.label("LabelKyoku", "極度額", 120, 960, 700, "FHanNo");
  c.box("KyokuGaku", 840, 930, 900, "FHanNo");
  c.label("LabelMan", "万円", 1800, 960, 600, "FHanNo");
  c.frame("FNa6", "種別割名称", 3900, 1860, 3680, 1020, tab);
  c.box("Na6(1)", 120, 270, 3440, "FNa6");
  c.box("Na6(2)", 120, 630, 3440, "FNa6");
  c.frame("FMaster", "修正時の色指定", 3900, 3000, 3680, 720, tab);
  c.box("MasterColor", 120, 300, 1800, "FMaster");
  c.button("ColourB(1)", "色取得", 2040, 270, 1080, "FMaster");
  c.frame("FTax", "消費税率", 120, 3300, 1700, 720, tab);
  c.box("Tax", 120, 300, 1400, "FTax");
  c.frame("FTaxfr", "消費税　丸め処理", 1900, 3300, 1900, 960, tab);
  c.option("Taxfr(1)", "切り捨て", 120, 210, 1600, "FTaxfr");
  c.option("Taxfr(2)", "四捨五入", 120, 450, 1600, "FTaxfr");
  c.option("Taxfr(3)", "切り上げ", 120, 690, 1600, "FTaxfr");
}

// One fee row: its label or name box, then its amount box.
void feeRow(Controls& c, const QString& frame, int row, const QString& caption, const QString& nameBox,
            const QString& amountBox, bool tinted) {
  // Rows are 235 apart and boxes are 225 high: row 1 is at 240 and row 13 at 240 + 12 × 235 =
  // 3060.
  const int top = 240 + (row - 1) * 235;
  // A caption row gets a label named "L" plus the amount box's name, for example "LSuu7(1)", set
  // 15 lower so its text lines up with the box.
  if (nameBox.isEmpty()) c.label(QStringLiteral("L") + amountBox, caption, 120, top + 15, 1620, frame);
  else c.box(nameBox, 120, top, 1620, frame, 225);
  Control& amount = c.box(amountBox, 1800, top, 1800, frame, 225);
  // Tinted rows take the tooltip background: the two totals, taxable row 6 and non-taxable row 4.
  if (tinted) amount.backColour = platform::toolTipBgr();
}

void defaultsTab(Controls& c) {
  const QString tab = kFrames[1];
  c.frame("FSyokiti", "初期値", 120, 60, 7460, 720, tab);
  c.check("DTax", "下取車課税", 120, 300, 1500, "FSyokiti");
  c.check("Kappu", "割賦利率自動計算", 1700, 300, 2000, "FSyokiti");
  c.label("LabelTantou", "担当者", 3800, 330, 600, "FSyokiti");
  c.box("Tantousya", 4440, 300, 1500, "FSyokiti");
  c.label("LabelRiritu", "利率", 6060, 330, 450, "FSyokiti");
  c.box("Riritu", 6540, 300, 800, "FSyokiti");
  const QString t = "FSuu7";
  c.frame(t, "販売諸費用（課税分）", 120, 840, 3720, 3380, tab);
  const QStringList captions = {"検査,登録,届出", "車  庫  証  明", "下取車 諸手続", "納  車  費  用",
                                "査   定   料", "資金 管理 費用"};
  // Rows 1 to 6 have fixed captions, and rows 7 to 12 have name boxes Na5(1) to Na5(6).
  for (int row = 1; row <= 6; ++row) feeRow(c, t, row, captions[row - 1], {}, taxable(row), row == 6);
  for (int row = 7; row <= 12; ++row) feeRow(c, t, row, {}, feeName(row - 6), taxable(row), false);
  feeRow(c, t, kTaxableRows, "課 税 対 象 額", {}, taxable(kTaxableRows), true);
  const QString f = "FSuu8";
  c.frame(f, "販売諸費用（非課税分）", 3900, 840, 3680, 2200, tab);
  const QStringList freeCaptions = {"検査,登録,届出", "車 庫 証 明", "下取車 諸手続", "預かりリサイクル",
                                    "道路サービス関連"};
  for (int row = 1; row <= 5; ++row) feeRow(c, f, row, freeCaptions[row - 1], {}, taxFree(row), row == 4);
  // These two non-taxable items are named by Na5(7) and Na5(8), which follow the six taxable name
  // boxes.
  feeRow(c, f, 6, {}, feeName(7), taxFree(6), false);
  feeRow(c, f, 7, {}, feeName(8), taxFree(7), false);
  feeRow(c, f, kFreeRows, "非課税 対象額", {}, taxFree(kFreeRows), true);
}

void colourGroup(Controls& c, const QString& frame, const QString& caption, int left, int top, const QString& box,
                 int button, const QString& tab) {
  c.frame(frame, caption, left, top, 3600, 720, tab);
  c.box(box, 120, 300, 1800, frame);
  // The button numbers 2 to 5 match ColourB(2) to ColourB(5) in envSettings1Design's colour-button
  // list, which pairs each button with its box.
  c.button(QStringLiteral("ColourB(%1)").arg(button), "色取得", 2040, 270, 1080, frame);
}

void estimateTab(Controls& c) {
  const QString tab = kFrames[2];
  c.frame("FMPrint", "マルチプリント", 120, 120, 3600, 720, tab);
  c.check("MPrint", "する", 120, 300, 800, "FMPrint");
  c.box("TitleNa", 1000, 300, 2450, "FMPrint");
  c.frame("FSentaku", "見積優先順序", 3900, 120, 3680, 720, tab);
  c.option("Sentaku(1)", "新車", 120, 300, 1400, "FSentaku");
  c.option("Sentaku(2)", "中古車", 1700, 300, 1400, "FSentaku");
  c.frame("FSama", "敬称表示", 120, 960, 3600, 720, tab);
  c.check("Sama", "表示する", 120, 300, 1800, "FSama");
  c.frame("FInkan", "印鑑", 3900, 960, 3680, 720, tab);
  c.check("Inkan", "表示する", 120, 300, 1800, "FInkan");
  colourGroup(c, "FHColor", "見積書色（濃）", 120, 1800, "HColor", 2, tab);
  colourGroup(c, "FLColor", "見積書色（薄）", 3900, 1800, "LColor", 3, tab);
  colourGroup(c, "FTaxHColor", "税込 見積 （濃）", 120, 2640, "TaxHColor", 4, tab);
  colourGroup(c, "FTaxLColor", "税込 見積 （薄）", 3900, 2640, "TaxLColor", 5, tab);
}

void orderTab(Controls& c) {
  const QString tab = kFrames[3];
  c.frame("FCompany", "販売会社", 120, 120, 7460, 1440, tab);
  // The three company lines are 360 apart: 300, 660 and 1020.
  for (int i = 1; i <= 3; ++i) c.box(QStringLiteral("Company(%1)").arg(i), 120, 300 + (i - 1) * 360, 7200, "FCompany");
  c.frame("FMFont", "注文書印字フォント", 120, 1800, 3600, 720, tab);
  c.check("MFont", "明朝体を使用する", 120, 300, 3000, "FMFont");
  c.frame("FHan", "版数", 3900, 1800, 3680, 720, tab);
  Control& han = c.add(control("Han", Kind::ComboBox, 120, 300, 1200, 300, QString(), "FHan"));
  // The combo box offers "1" and "2"; its key row loads "1" when nothing else is stored.
  han.items = QStringList{"1", "2"};
}

void newCarTab(Controls& c) {
  c.frame("FSDenNo", "伝票番号", 120, 120, 2400, 720, kFrames[4]);
  c.box("SDenNo", 120, 300, 2100, "FSDenNo");
}

// Taxfr(1) to Taxfr(3) store "1" to "3".
const OptionGroup kTaxRounding{{{"Taxfr(1)", "1"}, {"Taxfr(2)", "2"}, {"Taxfr(3)", "3"}}, "Taxfr(2)"};
// Sentaku(1), 新車, stores "True", and Sentaku(2), 中古車, stores "False".
const OptionGroup kEstimateFirst{{{"Sentaku(1)", "True"}, {"Sentaku(2)", "False"}}, "Sentaku(2)"};

constexpr BoxFormat kRightNumber{.align = Align::Right};
constexpr BoxFormat kHiragana{.input = InputMode::Hiragana};
constexpr BoxFormat kCentredHiragana{.align = Align::Centre, .input = InputMode::Hiragana};
constexpr BoxFormat kImeOff{.input = InputMode::Off};

// Every slip keeps these names in its columns: a box takes no more than its
// column holds (the slips' columns are alike; the estimate's work row, where
// a new slip's defaults are written, stands for all).
int slipColumnWidth(const QString& column) {
  // The width is read from the main database's mit_tmp table.
  return schema::textWidth(schema::DatabaseKind::Main, QStringLiteral("mit_tmp"), column);
}

// Amount boxes are right-aligned with IME off; the taxable boxes take up to 30 characters and the
// non-taxable boxes up to 10.
BoxFormat amountFormat(int maxLength) { return {.align = Align::Right, .input = InputMode::Off, .maxLength = maxLength}; }

// "印鑑" shows while System_bg is not "0".
LoadRule showsSealGroup() {
  return [](SettingsModel& m, const QString& frame, const QStringList& stored) {
    // QStringList::value(0) gives an empty string when nothing is stored, and that is not "0", so
    // the group then shows.
    m.setVisible(frame, stored.value(0) != QLatin1String("0"));
  };
}

std::vector<KeyRow> keyRows() {
  using common::kSyokitiNa5;
  using common::kSyokitiSuu7;
  using common::kSyokitiSuu8;
  const BoxFormat taxName{.input = InputMode::Hiragana, .maxLength = slipColumnWidth(QStringLiteral("t14_7"))};
  std::vector<KeyRow> rows = {
      {.keys = {IniKey::System_Bg}, .box = "FInkan", .load = showsSealGroup(), .save = save::none()},
      {.keys = {IniKey::System_DenNo}, .box = "DenNo", .save = save::none(), .format = kRightNumber},
      {.keys = {IniKey::System_Taxfr}, .box = "FTaxfr", .load = load::option(kTaxRounding),
       .save = save::option(kTaxRounding)},
      {.keys = {IniKey::System_Tax}, .box = "Tax", .save = save::none()},
      {.keys = {IniKey::System_Nebiki_Na}, .box = "Nebiki", .format = kHiragana},
      {.keys = {IniKey::System_Print}, .box = "Print", .save = save::fixed("?")},
      {.keys = {IniKey::Master_Color}, .box = "MasterColor", .format = kImeOff},
      {.keys = {IniKey::System_HanNo}, .box = "HanNo", .load = load::flag("2"), .save = save::flag("2", "1")},
      {.keys = {IniKey::System_Rentai}, .box = "Rentai", .load = load::nonZero(), .save = save::flag("1", "0")},
      {.keys = {IniKey::Syokiti_KyokuGaku}, .box = "KyokuGaku",
       .format = {.align = Align::Centre, .input = InputMode::Off, .maxLength = 5}},
      {.keys = {IniKey::Syokiti_Na6_1}, .box = "Na6(1)", .load = load::textOr("自動車税種別割"), .format = taxName},
      {.keys = {IniKey::Syokiti_Na6_2}, .box = "Na6(2)", .load = load::textOr("軽自動車税種別割"), .format = taxName},
  };
  // Box n takes key n, so the key counts line up with the numbered boxes of the design.
  for (int n = 1; n <= kSyokitiNa5.count; ++n)
    rows.push_back({.keys = {kSyokitiNa5.at(n)},
                    .box = feeName(n),
                    .format = {.align = Align::Centre,
                               .input = InputMode::Hiragana,
                               .maxLength = slipColumnWidth("co7_" + QString::number(n))}});
  for (int n = 1; n <= kSyokitiSuu7.count; ++n)
    rows.push_back({.keys = {kSyokitiSuu7.at(n)}, .box = taxable(n), .format = amountFormat(30)});
  for (int n = 1; n <= kSyokitiSuu8.count; ++n)
    rows.push_back({.keys = {kSyokitiSuu8.at(n)}, .box = taxFree(n), .format = amountFormat(10)});
  const std::vector<KeyRow> rest = {
      {.keys = {IniKey::Syokiti_DTax}, .box = "DTax", .load = load::flag(), .save = save::flag()},
      {.keys = {IniKey::Syokiti_Tantousya}, .box = "Tantousya",
       .format = {.maxLength = slipColumnWidth(QStringLiteral("t12_6"))}},
      {.keys = {IniKey::Syokiti_Kappu}, .box = "Kappu", .load = load::flag(), .save = save::flag()},
      {.keys = {IniKey::Syokiti_Riritu}, .box = "Riritu", .format = {.align = Align::Right, .input = InputMode::Off}},
      {.keys = {IniKey::Mitumori_Sama}, .box = "Sama", .load = load::flag(), .save = save::flag()},
      {.keys = {IniKey::Mitumori_Inkan}, .box = "Inkan", .load = load::flag(), .save = save::flag()},
      {.keys = {IniKey::Mitumori_MPrint}, .box = "MPrint", .load = load::flag(), .save = save::flag()},
      {.keys = {IniKey::Mitumori_TitleNa}, .box = "TitleNa", .format = kCentredHiragana},
      {.keys = {IniKey::Mitumori_HColor}, .box = "HColor"},
      {.keys = {IniKey::Mitumori_LColor}, .box = "LColor"},
      {.keys = {IniKey::Mitumori_Tax_HColor}, .box = "TaxHColor"},
      {.keys = {IniKey::Mitumori_Tax_LColor}, .box = "TaxLColor"},
      {.keys = {IniKey::Mitumori_Sentaku}, .box = "FSentaku", .load = load::option(kEstimateFirst),
       .save = save::option(kEstimateFirst)},
      {.keys = {IniKey::Tuumon_MFont}, .box = "MFont", .load = load::flag(), .save = save::flag()},
      {.keys = {IniKey::Tuumon_han}, .box = "Han", .load = load::textOr("1")},
      {.keys = {IniKey::Tuumon_Company1}, .box = "Company(1)", .format = kCentredHiragana},
      {.keys = {IniKey::Tuumon_Company2}, .box = "Company(2)"},
      {.keys = {IniKey::Tuumon_Company3}, .box = "Company(3)"},
      {.keys = {IniKey::Sinsya_SDenNo}, .box = "SDenNo", .save = save::none(), .format = kRightNumber},
  };
  // The remaining rows go after the fee rows, so the model sees the keys in this order.
  rows.insert(rows.end(), rest.begin(), rest.end());
  return rows;
}

// The sum of the column's item boxes.
common::Number feeColumnSum(const SettingsModel& model, QString (*box)(int), int totalRow) {
  common::Number sum;
  // The sum stops before totalRow, so the total box itself is never added in; every box's text
  // goes through N_chk first.
  for (int r = 1; r < totalRow; ++r) sum += common::N_chk(model.text(box(r)));
  return sum;
}

// Whether an item's new amount takes its column's total beyond the system's
// range (further than the amount it had on entry did): every new slip starts
// with the total as its fee, where it would be refused.
bool totalGoesBeyondRange(const SettingsModel& model, const QString& item, QString (*box)(int), int totalRow) {
  const common::Number total = feeColumnSum(model, box, totalRow);
  // A column total inside the range never refuses, whatever the item's change.
  if (common::amountInRange(total)) return false;
  const common::Number before =
      total - common::N_chk(model.text(item)) + common::N_chk(model.textOnEntry(item));
  const auto size = [](const common::Number& n) { return n < common::Number() ? -n : n; };
  // The change is refused only when the total moves further from zero. Lowering the item to 50
  // when O is large and positive gives O + 50 below O + 100, so the change is allowed even though
  // the total stays out of range.
  return size(total) > size(before);
}

// The column's sum into its total box, exactly and as plain digits.
void totalFeeColumn(SettingsModel& model, QString (*box)(int), int totalRow) {
  // Plain digits from toPlainText, so the total box holds the exact sum.
  model.setText(box(totalRow), feeColumnSum(model, box, totalRow).toPlainText());
}

// Leaving an amount box of a fee column: an amount beyond the system's range,
// or one that takes the column's total beyond it, is refused (the box gets
// back what it held on entry and keeps the focus); leaving an item box then
// puts the column's sum into its total box.
void addFeeColumn(SettingsModel& model, QString (*box)(int), int totalRow) {
  // The loop includes the total row: its box gets the range refusal but neither the column rule
  // nor the re-summing.
  for (int row = 1; row <= totalRow; ++row) {
    const QString name = box(row);
    // The rule keeps a reference to the model it is registered on, while the box function and the
    // name are captured by value.
    model.onLeave(name, [&model, box, name, isTotal = row == totalRow, totalRow] {
      // Returning true refuses the leave, and the box keeps the focus.
      if (model.refuseAmountBeyondRange(name)) return true;
      if (!isTotal && totalGoesBeyondRange(model, name, box, totalRow)) {
        platform::msgBox(QString::fromUtf16(common::kAmountRangeMessage));
        // The entry text is restored after the message, so the column's sum is left as it was.
        model.setText(name, model.textOnEntry(name));
        return true;
      }
      // Only an accepted item change re-sums the column.
      if (!isTotal) totalFeeColumn(model, box, totalRow);
      return false;
    });
  }
}

// The interest rate every new slip starts with is refused on leaving its box
// as the slip's own rate box refuses it typed (no number, beyond the range,
// or negative): the box gets back what it held and keeps the focus.
void addRateCheck(SettingsModel& model) {
  model.onLeave(QStringLiteral("Riritu"), [&model] {
    QString text = model.text(QStringLiteral("Riritu"));
    // refusePlanRate gets a copy of the text; once it refuses, that text as it leaves it is
    // written back into the box.
    if (!common::refusePlanRate(text, model.textOnEntry(QStringLiteral("Riritu")))) return false;
    model.setText(QStringLiteral("Riritu"), text);
    return true;
  });
}

}  // namespace

EnvironmentDesign envSettings1Design() {
  Controls c;
  // The tab frames are added first, so they come before their contents. The tabs then fill in
  // order, so the tab indexes run from tab 1 through tab 5.
  c.tabFrames(kFrames);
  environmentTab(c);
  defaultsTab(c);
  estimateTab(c);
  orderTab(c);
  newCarTab(c);
  EnvironmentDesign d;
  d.window.programKey = QStringLiteral("envsettings1");
  // These controls are hidden by the design; FInkan's key row sets its visibility again on load.
  d.window.designHidden = {"PrintList", "FTax", "FTaxfr", "DTax", "FInkan", "FMFont", "FHan"};
  d.window.designDisabled = {"DenNo", "FPrint", "SDenNo"};
  const QString noPrinterChange = QStringLiteral("現在、プリンターは変更出来ません");
  d.window.toolTips = {{"FPrint", noPrinterChange},
                       {"Print", noPrinterChange},
                       {"PrintGet", noPrinterChange},
                       {"HColor", "標準色 15990481"},
                       {"LColor", "標準色 16646132"}};
  // The ColourB number i pairs with the i-th box, so ColourB(1) goes with MasterColor and
  // ColourB(5) with TaxLColor.
  for (int i = 1; i <= 5; ++i) {
    static const char* boxes[] = {"MasterColor", "HColor", "LColor", "TaxHColor", "TaxLColor"};
    d.window.colourButtons.emplace_back(QStringLiteral("ColourB(%1)").arg(i), QString::fromLatin1(boxes[i - 1]));
  }
  d.title = QStringLiteral("環境設定処理１");
  d.buttonTop = 120;
  // The captions are padded with full-width spaces on both sides.
  d.tabCaptions = {"　環境セット　", "　規 定 値　", "　見積書情報　", "　注文書情報　", "　新車登録処理　"};
  d.tabFrames = kFrames;
  // take() moves the rows out, so c is not used after this.
  d.controls = c.take();
  return d;
}

std::unique_ptr<SettingsModel> envSettings1Model() {
  const QString message = QStringLiteral("種別割名称を入力して下さい。");
  // Both Na6 name boxes must hold text, and both use the same message.
  auto model = std::make_unique<SettingsModel>(ScreenKeys{
      .rows = keyRows(),
      .checks = {requireText("Na6(1)", message, kTitle), requireText("Na6(2)", message, kTitle)},
  });
  // The fee-column rules and the rate rule are added after the model is built from the key rows.
  addFeeColumn(*model, taxable, kTaxableRows);
  addFeeColumn(*model, taxFree, kFreeRows);
  addRateCheck(*model);
  return model;
}

}  // namespace settings
