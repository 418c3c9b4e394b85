/*
 * Builds the printed buyback contract and fills it from the screen's boxes and the settings.
 * design() puts the rows of header, amounts, vehicle, condition, bank, lines and terms into one
 * list, and buyBackSheet() keeps that list as a static built on first use. Each BuyBackSheet::run
 * makes a BuyBackFill over the screen model and the settings reader and passes it with the design
 * to runSheet; the fill writes only the value labels, the check boxes and the visibility of the
 * condition marks. show() reads the settings once and gives the preview a lambda that performs
 * such a run. The fill and kConditions share row order: row i of kConditions is driven by box
 * Check2(i+1).
 */
#include "documents/buybacksheet.h"

#include "common/amountbox.h"
#include "common/format.h"
#include "common/ini.h"
#include "common/settingcatalogue.h"
#include "common/sheetpreview.h"
#include "common/values.h"

namespace documents {
namespace {

using namespace platform::report;

// Fill colour of Shape9, the box behind the sale-price caption Label156 (Shape9 spans tops 3405 to
// 3870, and Label156 sits at 3540).
const QColor kShade(192, 255, 255);

// A fixed caption: the text is set in the design, drawn at the given size, and does not wrap.
SheetRow text(const char* name, double l, double t, double w, double h, const QString& caption, double points,
              HAlign align = HAlign::Left, VAlign v = VAlign::Top, bool bold = false) {
  return {.name = name, .rect = {l, t, w, h}, .text = caption, .points = points, .bold = bold, .align = align,
          .vAlign = v};
}
// A label the fill sets; it may run over several lines.
SheetRow value(const char* name, double l, double t, double w, double h, double points,
               HAlign align = HAlign::Left, VAlign v = VAlign::Top, bool bold = false) {
  // No .text is set, so the label starts empty in the design and prints only what the fill gives
  // it.
  return {.name = name, .rect = {l, t, w, h}, .points = points, .bold = bold, .align = align, .vAlign = v,
          .wrap = true};
}
// A caption of one character's width: one character a line.
SheetRow column(const char* name, double l, double t, double w, double h, const QString& caption) {
  // The size is fixed at 11 pt and the text is centred both ways, so the caller passes only the
  // box and the words.
  return {.kind = ItemKind::VerticalText, .name = name, .rect = {l, t, w, h}, .text = caption, .points = 11,
          .align = HAlign::Centre, .vAlign = VAlign::Middle};
}
// An article's body or paragraph: 8 pt, wrapped within its box.
SheetRow body(const char* name, double l, double t, double w, double h, const QString& words) {
  return {.name = name, .rect = {l, t, w, h}, .text = words, .points = 8, .wrap = true};
}
// The two ends become the rectangle's corners, so a horizontal line has height 0 and a vertical
// line has width 0. Only Line43 passes dotted.
SheetRow line(const char* name, double x1, double y1, double x2, double y2, bool dotted = false) {
  SheetRow r{.kind = ItemKind::Line, .name = name, .rect = QRectF(QPointF(x1, y1), QPointF(x2, y2))};
  if (dotted) r.outline = LineStyle::Dot;
  return r;
}
SheetRow frame(const char* name, double l, double t, double w, double h) {
  // Every frame uses the same corner radius of 150.
  return {.kind = ItemKind::RoundedRectangle, .name = name, .rect = {l, t, w, h}, .cornerRadius = 150};
}
SheetRow box(const char* name, double l, double t, double w, double h) {
  return {.kind = ItemKind::Rectangle, .name = name, .rect = {l, t, w, h}};
}
SheetRow mark(const char* name, double l, double t, double w, double h) {
  // Hidden in the design; the fill shows exactly one mark of each condition pair.
  return {.kind = ItemKind::Ellipse, .name = name, .rect = {l, t, w, h}, .hidden = true};
}
SheetRow tick(const char* name, double l, double w, const QString& caption) {
  // All ten equipment ticks sit on one row at top 7065, height 210, so the caller gives only left,
  // width and caption.
  return {.kind = ItemKind::CheckBox, .name = name, .rect = {l, 7065, w, 210}, .text = caption, .points = 9};
}

// Buyer block and top of the sheet. Label142 to Label148 are the seven buyer lines that the fill
// takes from the company settings. The dotted ring Shape4 (3470,2010, 345x330) is drawn around the
// seal mark "印" of Label151.
std::vector<SheetRow> header() {
  // The shade is set on a copy made here because box() has no fill parameter.
  SheetRow shaded = box("Shape9", 50, 3405, 2520, 465);
  shaded.fill = kShade;
  SheetRow ring{.kind = ItemKind::Ellipse, .name = "Shape4", .rect = {3470, 2010, 345, 330}, .outline = LineStyle::Dot};
  return {
      frame("Shape1", 45, 1005, 7035, 8190), frame("Shape5", 45, 9345, 7035, 1560), frame("Shape3", 7215, 60, 8445, 10845),
      shaded, ring,
      text("Label1", 1830, 45, 3300, 495, "車両売買契約書", 20, HAlign::Centre, VAlign::Middle, true),
      text("Label190", 135, 120, 780, 165, "管理番号", 8),
      value("Label207", 390, 315, 870, 165, 9),
      text("Label61", 4140, 705, 795, 210, "日 付", 9, HAlign::Centre),
      value("Label208", 5055, 705, 1860, 210, 9),
      text("Label154", 225, 780, 2835, 165, "契約条項をよく読んでご記入ください。", 8, HAlign::Left, VAlign::Top, true),
      text("Label62", 135, 1050, 840, 225, "売主 （甲）", 9),
      text("Label149", 75, 1275, 480, 210, "住所", 8),
      text("Label150", 75, 1875, 750, 180, "契約者名", 8),
      text("Label151", 3510, 2070, 255, 240, "印", 11),
      text("Label188", 75, 2445, 3030, 165, "免許証番号（又は健康保険証番号等）", 8),
      text("Label63", 4020, 1035, 855, 225, "買主 （乙）", 9),
      value("Label142", 4005, 1275, 3015, 210, 9, HAlign::Left, VAlign::Middle),
      value("Label143", 4005, 1470, 3000, 210, 9, HAlign::Left, VAlign::Middle),
      value("Label144", 3990, 1665, 2970, 210, 9, HAlign::Left, VAlign::Middle),
      value("Label145", 3975, 1860, 3015, 210, 9, HAlign::Left, VAlign::Middle),
      value("Label146", 3975, 2040, 3000, 270, 11, HAlign::Left, VAlign::Middle),
      value("Label147", 4260, 2295, 2760, 185, 9, HAlign::Left, VAlign::Middle),
      value("Label148", 4260, 2475, 2730, 185, 9, HAlign::Left, VAlign::Middle),
      text("Label209", 4770, 2715, 705, 150, "担当者名", 8, HAlign::Centre),
      value("Label210", 5475, 2715, 1290, 150, 8),
      text("Label152", 90, 2970, 1155, 165, "連絡先　自宅", 8),
      text("Label153", 3570, 2970, 495, 165, "携帯", 8),
  };
}

// Each caption has a value label to its right at left 3675. The fill writes an amount into each
// one, or leaves it blank when the amount is not above 0. Label192, the sale price, is the only
// one in 14 pt bold.
std::vector<SheetRow> amounts() {
  return {
      text("Label156", 435, 3540, 1815, 240, "車 両 売 買 価 格", 11, HAlign::Left, VAlign::Top, true),
      value("Label192", 3675, 3510, 2475, 270, 14, HAlign::Right, VAlign::Middle, true),
      text("Label157", 420, 3930, 1755, 240, "車  両  査  定  額", 11),
      value("Label193", 3675, 3930, 2475, 195, 11, HAlign::Right, VAlign::Middle),
      text("Label158", 435, 4260, 1755, 240, "車両 残債 留保金", 11),
      value("Label194", 3675, 4290, 2475, 195, 11, HAlign::Right, VAlign::Middle),
      text("Label159", 435, 4590, 1755, 240, "車 両 評 価 残 金", 11),
      value("Label195", 3675, 4605, 2475, 195, 11, HAlign::Right, VAlign::Middle),
      text("Label160", 435, 4940, 1755, 240, "未 経 過 精 算 金", 11),
      value("Label196", 3675, 4965, 2475, 195, 11, HAlign::Right, VAlign::Middle),
  };
}

// Label197 to Label202 take Text1(1) to Text1(6) as typed. Label203 takes the mileage,
// right-aligned in front of the "Km" caption. CheckBox1 to CheckBox10 mirror the screen's Check2
// to Check11.
std::vector<SheetRow> vehicle() {
  return {
      text("Label171", 90, 5265, 690, 165, "車名", 8),        value("Label197", 555, 5475, 2775, 210, 9),
      text("Label172", 3525, 5280, 495, 165, "仕様", 8),      value("Label198", 3990, 5475, 2910, 210, 9),
      text("Label173", 75, 5775, 810, 195, "車両型式", 8),    value("Label199", 570, 5985, 2235, 210, 9),
      text("Label174", 2895, 5790, 795, 195, "車台番号", 8),  value("Label200", 3795, 5955, 3090, 225, 9),
      text("Label175", 75, 6315, 855, 180, "登録番号", 8),    value("Label201", 765, 6510, 2040, 225, 9),
      text("Label176", 2985, 6330, 600, 210, "初年度", 8),    value("Label202", 3585, 6525, 1035, 210, 9, HAlign::Centre),
      text("Label177", 4725, 6315, 795, 210, "走行距離", 8),  value("Label203", 5505, 6525, 1125, 210, 9, HAlign::Right),
      text("Label191", 6705, 6585, 330, 195, "Km", 9),
      text("Label189", 90, 6840, 600, 165, "装備品", 8),
      tick("CheckBox1", 285, 660, "ＰＳ"), tick("CheckBox2", 945, 660, "ＰＷ"), tick("CheckBox3", 1605, 660, "ＡＷ"),
      tick("CheckBox4", 2265, 660, "ＳＲ"), tick("CheckBox5", 2925, 660, "ＳＴ"), tick("CheckBox6", 3585, 660, "カワ"),
      tick("CheckBox7", 4245, 660, "ＡＢ"), tick("CheckBox8", 4905, 660, "ＴＶ"), tick("CheckBox9", 5565, 660, "ナビ"),
      tick("CheckBox10", 6225, 825, "Ｒスポ"),
      text("Label178", 105, 7380, 2355, 210, "車検証所有者名（甲と異なる場合）", 8),
      value("Label204", 110, 7560, 2390, 315, 9, HAlign::Centre, VAlign::Middle),
      text("Label179", 2625, 7380, 495, 210, "住所", 8),
      value("Label205", 2985, 7560, 4050, 315, 9, HAlign::Left, VAlign::Middle),
  };
}

// The declared condition: five rows of an item, "ある・なし" and the two
// marks of which the fill shows one.
struct ConditionRow {
  // Name of the caption label for the item.
  const char* item;
  double itemWidth;
  // Item caption printed at left 495.
  const char* caption;
  // Name of the "ある・なし" label, which spans lefts 2100 to 2775.
  const char* words;
  // Top shared by the row's four items.
  double top;
  // Ellipse shown when the matching Check2n box is ticked. onNo is shown otherwise.
  const char* onYes;
  const char* onNo;
  // Height of the yes mark. It is 165 only in the first row; every onNo mark is 180.
  double yesHeight;
};
// The order matters: the fill reads row i from Check2(i+1). The first row is driven by Check21,
// the last by Check25.
const ConditionRow kConditions[] = {
    {"Label180", 1350, "事故による修復歴", "Label184", 8025, "Shape10", "Shape11", 165},
    {"Label181", 1350, "冠水歴", "Label185", 8255, "Shape12", "Shape13", 180},
    {"Label182", 1380, "メーター戻し", "Label186", 8475, "Shape14", "Shape15", 180},
    {"Label183", 1485, "走行上不都合な箇所", "Label187", 8715, "Shape16", "Shape17", 180},
    {"Label211", 1485, "整備命令違反", "Label212", 8950, "Shape18", "Shape19", 180},
};

// The two vertical captions frame the five condition rows, and Label206 takes the remarks from
// Text2.
std::vector<SheetRow> condition() {
  std::vector<SheetRow> out = {
      column("Label169", 90, 8055, 270, 1020, "車両状況"),
      column("Label170", 2955, 8055, 270, 1020, "特記事項"),
      value("Label206", 3345, 8070, 3660, 1005, 9),
  };
  for (const ConditionRow& c : kConditions) {
    out.push_back(text(c.item, 495, c.top, c.itemWidth, 165, c.caption, 8));
    out.push_back(text(c.words, 2100, c.top, 675, 165, "ある・なし", 8, HAlign::Centre));
    // The yes mark covers lefts 2055 to 2415 and the no mark covers 2415 to 2775, so they ring the
    // left and right halves of "ある・なし". Both start 15 above the row. For the first row, top 8025
    // puts the marks at 8010.
    out.push_back(mark(c.onYes, 2055, c.top - 15, 360, c.yesHeight));
    out.push_back(mark(c.onNo, 2415, c.top - 15, 360, 180));
  }
  return out;
}

// Bank block: captions and boxes only. The fill writes nothing here, so the seller fills these in
// by hand.
std::vector<SheetRow> bank() {
  return {
      column("Label155", 120, 9480, 225, 1170, "お振込先"),
      text("Label162", 1590, 9795, 375, 195, "銀行", 8),
      text("Label164", 1410, 10005, 735, 135, "信用金庫", 8),
      text("Label163", 2925, 9990, 375, 180, "支店", 8),
      text("Label161", 450, 10245, 930, 165, "口座名義人", 8),
      text("Label165", 3465, 9405, 765, 195, "支店コード", 8, HAlign::Centre),
      text("Label166", 4410, 9495, 450, 165, "普通", 8),
      text("Label167", 4410, 9750, 450, 165, "当座", 8),
      box("Shape6", 4945, 9480, 2065, 510),
      text("Label168", 3480, 10200, 3210, 165, "郵便局通帳番号（郵便振込みの場合に記入）", 8),
      box("Shape7", 3435, 10365, 1180, 480),
      box("Shape8", 4650, 10365, 2360, 480),
  };
}

// Fixed ruling of the left half. The fill changes none of these lines.
std::vector<SheetRow> lines() {
  return {
      line("Line2", 45, 2925, 7080, 2925),     line("Line3", 3915, 1005, 3915, 2925),
      line("Line4", 45, 2400, 3915, 2400),     line("Line5", 45, 1845, 3915, 1845),
      line("Line6", 45, 3875, 7080, 3875),     line("Line7", 45, 4210, 7080, 4210),
      line("Line8", 45, 4545, 7085, 4545),     line("Line9", 45, 4880, 7080, 4880),
      line("Line10", 45, 5215, 7080, 5215),    line("Line11", 390, 9345, 390, 10905),
      line("Line12", 2565, 3390, 2565, 5215),  line("Line13", 3375, 9345, 3375, 10905),
      line("Line14", 390, 10185, 3390, 10185), line("Line15", 4305, 9345, 4305, 9990),
      line("Line16", 3390, 9990, 4305, 9990),  line("Line17", 3390, 9630, 4305, 9630),
      line("Line18", 3685, 9630, 3685, 9990),  line("Line19", 3995, 9630, 3995, 9990),
      line("Line20", 5835, 9735, 5835, 9990),  line("Line21", 5245, 9735, 5245, 9990),
      line("Line22", 5540, 9735, 5540, 9990),  line("Line23", 6130, 9735, 6130, 9990),
      line("Line24", 6425, 9735, 6425, 9990),  line("Line25", 6720, 9735, 6720, 9990),
      line("Line26", 4025, 10575, 4025, 10830), line("Line27", 3730, 10575, 3730, 10830),
      line("Line28", 4320, 10575, 4320, 10830), line("Line29", 5830, 10575, 5830, 10830),
      line("Line30", 5535, 10575, 5535, 10830), line("Line31", 5240, 10575, 5240, 10830),
      line("Line32", 6125, 10575, 6125, 10830), line("Line33", 6420, 10575, 6420, 10830),
      line("Line34", 6715, 10575, 6715, 10830), line("Line35", 4945, 10575, 4945, 10830),
      line("Line36", 45, 7935, 7085, 7935),    line("Line37", 390, 7935, 390, 9180),
      line("Line38", 3255, 7935, 3255, 9180),  line("Line39", 2910, 7935, 2910, 9180),
      line("Line40", 45, 5745, 7080, 5745),    line("Line41", 45, 6275, 7080, 6275),
      line("Line42", 45, 7335, 7085, 7335),    line("Line43", 2550, 7335, 2550, 7935, true),
      line("Line44", 45, 3390, 7080, 3390),    line("Line45", 45, 6805, 7080, 6805),
  };
}

// The articles of the contract: heading, number and paragraphs.
std::vector<SheetRow> terms() {
  // The article bodies start at left 7935 and are 7650 wide, so they end at 15585, inside the
  // sheet width of 15810.
  constexpr double kBody = 7935, kWidth = 7650;
  const auto heading = [](const char* name, double top, const char* words) {
    // Headings sit at left 7605, just before the body column.
    return text(name, 7605, top, 2400, 165, words, 8);
  };
  const auto number = [](const char* name, double top, const char* words, double left = 7380) {
    // Article numbers start at 7380, left of the heading and body columns, on the same top as the
    // body they number.
    return text(name, left, top, 570, 165, words, 8);
  };
  const auto paragraph = [](const char* name, double top, const char* digit) {
    // Right-aligned short of the body, so that the digit stands clear of it.
    return text(name, 7650, top, 260, 165, digit, 8, HAlign::Right);
  };
  // The tops are absolute, so lengthening a body's text means moving the rows below it. A few
  // bodies (Label29, Label60) use their own left instead of kBody.
  return {
      text("Label2", 10035, 135, 2850, 165, "契　 約　  条　 項", 9, HAlign::Centre),
      heading("Label3", 315, "（契約の目的）"), number("Label4", 465, "第１ 条"),
      body("Label5", kBody, 465, kWidth, 465,
           "甲は左記の車両を左記の売買価格で乙に売り渡し、乙はこれを買い受ける。但し、対象車両はワンオーナー車で"
           "自走可能なものに限り、自動車査定協会の基準による修復歴及び冠水歴のないものとする。"),
      heading("Label6", 930, "（売買価格）"), number("Label7", 1095, "第２ 条 "),
      body("Label8", kBody, 1095, kWidth, 200, "車両の売買価格は、左記の売買価格とする。"),
      paragraph("Label49", 1245, "２"),
      body("Label9", kBody, 1250, kWidth, 315,
           "売買価格には自賠責保険料及び自動車税の未経過分を含み、甲はその還付を別途受けない。"),
      body("Label10", kBody, 1595, kWidth, 330,
           "自賠責保険料及び自動車税は契約年度分まで甲が納付するものとし、未納の額は売買価格から差し引く。"),
      paragraph("Label54", 1920, "３"),
      body("Label11", kBody, 1935, kWidth, 165, "売買価格には消費税を含むものとする。"),
      heading("Label12", 2085, "（車両の引渡）"), number("Label13", 2235, "第３ 条"),
      body("Label14", kBody, 2235, kWidth, 810,
           "乙は甲の希望する引渡日までに車両の引取りを手配する。甲は乙の引取確認書に署名の上、乙の指定する運送業者に"
           "車両を引き渡す。車内の残置物については、代理人が立ち会う場合も含め、甲は一切の権利を放棄する。"
           "引取りに要する費用は乙の負担とする。但し、特殊な作業を要するものはこの限りでない。"),
      heading("Label16", 3045, "（移転登録書類）"), number("Label17", 3210, "第４ 条"),
      body("Label18", kBody, 3210, kWidth, 330,
           "甲は、印鑑証明書、委任状、譲渡証明書、有効な自動車税納税証明書その他名義変更に必要な書類を左記の期日までに"
           "乙に引き渡す。"),
      paragraph("Label50", 3540, "２"),
      body("Label19", kBody, 3560, kWidth, 200, "書類の不足又は遅延により生じた問題は、甲の責任とする。"),
      heading("Label20", 3720, "（売買代金の支払）"), number("Label21", 3885, "第５ 条"),
      body("Label22", kBody, 3885, kWidth, 360,
           "乙は、第３条第１項の車両及び第４条第１項の書類の引渡しを受けた後、金融機関の７営業日以内に売買代金を"
           "甲の指定する口座に振り込む。"),
      heading("Label23", 4215, "（車両の名義変更）"), number("Label24", 4380, "第６ 条 "),
      body("Label25", kBody, 4380, kWidth, 315,
           "書類の引渡し後の名義変更は乙の責任で行い、甲は第三者への名義変更に同意する。"),
      heading("Label26", 4710, "（誠実義務）"), number("Label27", 4875, "第７ 条"),
      body("Label28", kBody, 4875, kWidth, 200, "甲は車両の使用状況、品質及び瑕疵を誠実に申告する。"),
      paragraph("Label51", 5040, "２"),
      body("Label29", 7950, 5040, kWidth, 330,
           "甲は左記の記載事項を正しく記入し、虚偽、誤記又は記入漏れにより生じた問題は甲が負担する。"),
      paragraph("Label55", 5400, "３"),
      body("Label30", kBody, 5400, kWidth, 510,
           "特に左記の車両状況（修復歴、冠水歴、メーターの戻し又は交換、走行上不都合な箇所）は、該当する方に正しく"
           "○印を付す。修復歴は自動車査定協会の基準による。"),
      paragraph("Label57", 5880, "４"),
      body("Label31", kBody, 5890, kWidth, 165, "本契約書に誤りを発見したときは、直ちに申し出て訂正する。"),
      heading("Label32", 6060, "（担保権等の処理）"), number("Label33", 6195, "第８ 条"),
      body("Label34", kBody, 6210, kWidth, 315,
           "契約後に車両の抵当権、差押え等が判明したときは、甲の責任において直ちにこれを抹消する。"),
      paragraph("Label52", 6510, "２"),
      body("Label60", 7965, 6530, 7590, 165, "前項に要する費用は甲の負担とする。"),
      heading("Label35", 6675, "（契約の解除）"), number("Label36", 6855, "第９ 条 "),
      body("Label37", kBody, 6840, kWidth, 465,
           "甲が車両又は書類を引き渡さないときは、乙は催告なしに直ちに本契約を解除することができ、甲は乙の損害賠償の"
           "請求に異議を述べない。"),
      paragraph("Label53", 7320, "２"),
      body("Label38", kBody, 7320, kWidth, 315, "抵当権、差押え等を抹消できないときも、前項と同様とする。"),
      paragraph("Label56", 7620, "３"),
      body("Label39", kBody, 7635, kWidth, 330,
           "履行後に記載事項と車両の相違が判明したときは、乙はその相当額を売買価格から減額することができる。"),
      paragraph("Label58", 7965, "４"),
      body("Label40", kBody, 7980, kWidth, 315,
           "契約日から引渡しまでの間に車両に損傷が生じたときは、乙は本契約を解除することができる。"),
      paragraph("Label59", 8295, "５"),
      body("Label41", kBody, 8280, kWidth, 495,
           "解除のときは、甲は引渡日以降に生じた引取費用その他の費用を乙に支払う。なお、乙の損害賠償の請求を妨げない。"),
      heading("Label42", 8730, "（強制解約）"), number("Label43", 8880, "第１０ 条 "),
      body("Label44", kBody, 8895, kWidth, 1305,
           "甲が次の各号の一に該当するときは、乙は催告なしに直ちに本契約を解除することができる。\n"
           "①差押え、仮差押え、仮処分又は競売の申立てを受けたとき\n"
           "②破産、民事再生その他これに類する手続の申立てがあったとき\n"
           "③営業を廃止、休止又は解散したとき\n"
           "④手形又は小切手の不渡りにより支払を停止したとき\n"
           "⑤信用状態が悪化したと認められる相当の事由があるとき\n"
           "⑥乙に対する重大な背信行為があったとき"),
      heading("Label45", 10185, "（規定外事項）"), number("Label46", 10350, "第１１条"),
      body("Label47", kBody, 10350, kWidth, 345,
           "本契約に定めのない事項又は疑義が生じた事項は、民法その他の法令に従い、甲乙誠意をもって協議の上解決する。"),
      text("Label48", 14835, 10665, 465, 165, "以上", 8),
  };
}

// A4 landscape with margins of 400 twips at top and bottom and 500 at the sides. pageKeys names
// the settings group and key used for the printer.
SheetDesign design() {
  SheetDesign d;
  d.page.paperCode = paper::A4;
  d.page.topTwips = d.page.bottomTwips = 400;
  d.page.leftTwips = d.page.rightTwips = 500;
  d.page.colourMode = colourmode::Colour;
  d.page.orientation = orientation::Landscape;
  // The settings group and printer key are the ones that runSheet is given through SettingsReader.
  d.pageKeys = {.group = QStringLiteral("Kaitori"), .printerKey = QStringLiteral("System_Print")};
  d.width = 15810;
  d.height = 10950;
  d.font = QStringLiteral("ＭＳ Ｐ明朝");
  d.points = 9;
  // The parts are appended in this order, so the final row list is header rows first and terms
  // last.
  for (auto part : {header(), amounts(), vehicle(), condition(), bank(), lines(), terms()})
    d.rows.insert(d.rows.end(), part.begin(), part.end());
  return d;
}

// "#,###" and " 円" for an amount above 0; nothing otherwise.
QString printedAmount(const QString& box) {
  // N_chk reads the box as a number. A blank, zero or negative amount has sign() <= 0 and prints
  // nothing, so an untyped amount leaves its line empty. A positive amount gets the Yen format
  // followed by " 円".
  const common::Number n = common::N_chk(box);
  return n.sign() > 0 ? common::formatNumber(n, common::fmt::Yen) + QStringLiteral(" 円") : QString();
}

// Holds references to the screen and the settings, so it must not outlive them. run() keeps it on
// the stack for the single runSheet call.
class BuyBackFill : public SheetFill {
 public:
  BuyBackFill(const common::BoxModel& screen, const SettingsReader& setting) : screen_(screen), setting_(setting) {}

  // Copies the screen into the run's items by name. Nothing here changes the design itself, only
  // the current run.
  void fill(ReportRun& run) override {
    const auto set = [&run](const QString& name, const QString& text) { run.item(name).text = text; };
    // Label142 to Label148 take entries 1 to 7 of kMyCompanyCompany. For example, i = 1 writes
    // Label142 from entry 1, and entry 0 is not read here.
    for (int i = 1; i <= 7; ++i)
      set(QString("Label%1").arg(141 + i), setting_(common::keyName(common::kMyCompanyCompany.at(i))));
    set("Label210", setting_(common::keyName(common::IniKey::Tuumon_Tantousya)));
    set("Label207", box("Label29"));
    // The box is parsed as "yyyy/MM/dd". Text in any other form yields an invalid QDate, which is
    // then passed to formatDate.
    const QDate date = QDate::fromString(box("DTPicker1"), QStringLiteral("yyyy/MM/dd"));
    set("Label208", common::formatDate(date, u"yyyy年mm月dd日"));
    // Each pair is a printed label and the Text1 index it comes from: sale price 12, appraisal 8,
    // debt 9, balance 10, settlement 11. This matches the captions of the screen's Text1 rows.
    const std::pair<const char*, int> amounts[] = {{"Label192", 12}, {"Label193", 8}, {"Label194", 9},
                                                   {"Label195", 10}, {"Label196", 11}};
    for (const auto& [label, i] : amounts) set(label, printedAmount(box(text1(i))));
    // Label197 to Label202 take Text1(1) to Text1(6) unformatted: name, spec, type, chassis
    // number, registration and first year. For example, i = 3 writes Label199 from Text1(3).
    for (int i = 1; i <= 6; ++i) set(QString("Label%1").arg(196 + i), box(text1(i)));
    set("Label203", common::amountOnLeave(box(text1(7)), common::fmt::Yen));
    set("Label204", box("Text4"));
    set("Label205", box("Text5"));
    set("Label206", box("Text2"));
    // Indices are offset by one: CheckBox1 shows Check2, and CheckBox10 shows Check11.
    for (int i = 1; i <= 10; ++i) run.item(QString("CheckBox%1").arg(i)).checked = ticked(QString("Check%1").arg(i + 1));
    // A condition counts as present only when its box reads "1". Then onYes shows and onNo hides,
    // so each row always has exactly one mark.
    for (int i = 0; i < 5; ++i) {
      const bool yes = ticked(QString("Check2%1").arg(i + 1));
      run.item(kConditions[i].onYes).visible = yes;
      run.item(kConditions[i].onNo).visible = !yes;
    }
  }

 private:
  // Builds the name of Text1 member i in the "Text1(i)" form, as the screen model names it.
  static QString text1(int i) { return QString("Text1(%1)").arg(i); }
  QString box(const QString& name) const { return screen_.text(name); }
  // Only the exact text "1" counts as ticked. Anything else, including an empty box, counts as not
  // ticked.
  bool ticked(const QString& name) const { return box(name) == QLatin1String("1"); }

  const common::BoxModel& screen_;
  const SettingsReader& setting_;
};

}  // namespace

// Built once, on first call, as a function-local static. Every later run starts from this same
// design.
const SheetDesign& buyBackSheet() {
  static const SheetDesign d = design();
  return d;
}

// The fill exists only for this call and reads the screen's boxes as they are at this moment,
// saved or not.
SheetRun BuyBackSheet::run(const common::BoxModel& screen, const SettingsReader& setting) {
  BuyBackFill fill(screen, setting);
  return runSheet(buyBackSheet(), fill, nullptr, setting);
}

void BuyBackSheet::show(const common::BoxModel& screen, SheetOutput& output) {
  // The settings are read once per show, and every run the preview asks for uses this same reader.
  const SettingsReader setting = common::iniReaderByName();
  // The preview gets a lambda rather than a finished run, so the sheet is filled only when the
  // preview asks for it. BadPageSetUp::Refused is the choice passed for a page set-up that does
  // not read.
  common::previewSheet([&] { return run(screen, setting); }, output, common::BadPageSetUp::Refused);
}

}  // namespace documents
