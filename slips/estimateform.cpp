/*
 * Builds the estimate screen's form as a list of controls placed in twips. A small Table helper
 * adds each control to the FormSpec and remembers the frame that later controls go into. Each
 * section function opens its frame and lays its rows out on a 285-twip grid. estimateForm calls
 * the sections in a fixed order, and that order sets both the list order and the names of unnamed
 * captions, which are numbered as they are added. At the end, each control's tab index is its
 * position in the shared tab order followed by the estimate's own.
 */
#include "slips/estimateform.h"

#include <vector>

#include "slips/slipscreenstart.h"

namespace slips {

using namespace platform::forms;

namespace {

// Rows are placed by row(r): row(0) is 240 and row(2) is 240 + 2 × 285 = 810.
constexpr int kRowTop = 240;   // first row inside a frame
constexpr int kPitch = 285;    // rows
// A 270-high box on rows 285 apart leaves 15 twips between boxes.
constexpr int kBox = 270;      // height of a box
constexpr int kCaption = 255;  // height of a caption label
constexpr qint64 kWhite = 0xFFFFFF;
constexpr qint64 kTitleColour = 0xE1FFFF;  // tool-tip yellow of the design

int row(int r) { return kRowTop + r * kPitch; }

class Table {
 public:
  // The table holds a reference to the FormSpec, so it must not outlive it; estimateForm keeps
  // both in one scope.
  explicit Table(FormSpec& f) : f_(f) {}

  // Later adds go into this frame; an empty name puts them on the form itself.
  void in(const QString& frame) { parent_ = frame; }
  // Each control gets the current parent. Callers set extra fields (items, fonts, colours) on the
  // returned control right after adding it.
  Control& add(const QString& name, Kind kind, int l, int t, int w, int h, const QString& caption = {}) {
    f_.controls.push_back(control(name, kind, l, t, w, h, caption, parent_));
    return f_.controls.back();
  }
  Control& frame(const QString& name, int l, int t, int w, int h, const QString& caption) {
    // The parent is cleared first so the frame itself sits on the form; it then becomes the
    // parent, so frames are never nested here.
    parent_.clear();
    Control& c = add(name, Kind::Frame, l, t, w, h, caption);
    parent_ = name;
    return c;
  }
  // A caption at row r.
  Control& caption(const QString& name, int l, int r, int w, const QString& text) {
    // A caption is moved down 30 and made 30 shorter: on row 1 it spans 555 to 780, while the box
    // there spans 525 to 795.
    return add(name, Kind::Label, l, row(r) + 30, w, kCaption - 30, text);
  }
  Control& box(const QString& name, int l, int r, int w, int maxLength) {
    Control& c = add(name, Kind::TextBox, l, row(r), w, kBox);
    c.maxLength = maxLength;
    return c;
  }
  // A value the screen computes, shown like a box.
  Control& value(const QString& name, int l, int r, int w) {
    Control& c = add(name, Kind::Label, l, row(r), w, kBox);
    // Only the white background tells a computed value apart from a plain caption label; its
    // height matches a box.
    c.backColour = kWhite;
    return c;
  }
  // Caption labels without a name of their own are numbered from 120 on.
  QString next() { return QStringLiteral("Label%1").arg(nextLabel_++); }

 private:
  FormSpec& f_;
  QString parent_;
  // The counter runs across all sections, so a caption's number depends on how many next() calls
  // came before it. The first is Label120, "月より" in taxes. Inserting or moving one call renames
  // every later caption.
  int nextLabel_ = 120;
};

// Taxes and insurance, with the vehicle type last (1-22).
void taxes(Table& t) {
  // The month boxes at 1590 sit between the caption and the amount column on rows 0, 2 and 3.
  constexpr int amountLeft = 2550, amountWidth = 1035, nameWidth = 2340;
  t.frame("Frame1", 4815, 870, 3705, 2415, "税金・保険・等");
  t.caption("Label17", 120, 0, 1440, "自動車税種別割");
  t.box("Text6(1)", 1590, 0, 360, 2);
  t.caption(t.next(), 1980, 0, 540, "月より");
  t.box("Text6(2)", amountLeft, 0, amountWidth, 10);
  t.caption(t.next(), 120, 1, nameWidth, "自動車税環境性能割");
  t.box("Text6(3)", amountLeft, 1, amountWidth, 10);
  t.caption(t.next(), 120, 2, 1440, "重 量 税");
  t.box("Text6(4)", 1590, 2, 360, 2);
  t.caption(t.next(), 1980, 2, 540, "ヶ月");
  Control& weight = t.add("Combo3", Kind::ComboBox, amountLeft, row(2), amountWidth, kBox);
  weight.items = kWeightTaxDesignList;
  t.caption(t.next(), 120, 3, 1440, "自 賠 責");
  t.box("Text6(5)", 1590, 3, 360, 2);
  t.caption(t.next(), 1980, 3, 540, "ヶ月");
  t.box("Text6(6)", amountLeft, 3, amountWidth, 10);
  t.caption(t.next(), 120, 4, nameWidth, "任 意 保 険");
  t.box("Text6(7)", amountLeft, 4, amountWidth, 10);
  // Text6(0) is an editable box in the caption column, so the fee on row 5 has a typed name.
  t.box("Text6(0)", 120, 5, nameWidth, 14);
  t.box("Text6(8)", amountLeft, 5, amountWidth, 10);
  t.caption(t.next(), 120, 6, nameWidth, "税金･保険 小計");
  t.value("Label109", amountLeft, 6, amountWidth);
  // Combo5 is placed on the form itself after leaving Frame1.
  t.in({});
  t.add("Combo5", Kind::ComboBox, 2670, 60, 1935, 315);
}

// Fund-management fee and recycling fees (23-34).
void recycling(Table& t) {
  t.frame("Frame2", 13800, 4590, 1275, 870, "資金管理料金");
  t.caption(t.next(), 60, 0, 1095, "（税込）");
  t.box("Text13(5)", 60, 1, 1095, 10);
  t.frame("Frame3", 8580, 4590, 5175, 870, "リサイクル法関連費用明細");
  const char* names[] = {"シュレッダーダスト", "エアバック類", "フロン類", "情報管理"};
  for (int i = 0; i < 4; ++i) {
    // Even items go in the left half and odd items in the right, two per row. For example, i=0
    // puts its box at 120 + 1500 + 30 = 1650; i=3 is on row 1 with its box at 2640 + 1050 + 30 =
    // 3720.
    const int l = i % 2 == 0 ? 120 : 2640;
    const int captionWidth = i % 2 == 0 ? 1500 : 1050;
    t.caption(t.next(), l, i / 2, captionWidth, names[i]);
    t.box(QStringLiteral("Text13(%1)").arg(i + 1), l + captionWidth + 30, i / 2, 900, 10);
  }
}

// Customer (35-49); the code box Text1 comes later in the list.
void customer(Table& t) {
  t.frame("Frame5", 150, 450, 4605, 1995, "得意先");
  t.caption("Label2", 120, 0, 900, QString::fromUtf16(kCodeCaption));
  // The gap from 1020 to 2400 on row 0 is left for Text1, which header adds into this frame at
  // 1020 with width 1320.
  t.box("Text3(1)", 2400, 0, 2085, 20);
  t.caption(t.next(), 120, 1, 900, "お名前");
  t.box("Text3(2)", 1020, 1, 3465, 30);
  t.caption(t.next(), 120, 2, 900, "〒");
  t.box("Text3(3)", 1020, 2, 945, 8);
  t.caption(t.next(), 2040, 2, 420, "住所");
  t.box("Text3(4)", 2460, 2, 2025, 30);
  t.box("Text3(5)", 1020, 3, 3465, 30);
  t.caption(t.next(), 120, 4, 900, "会社名");
  t.box("Text3(6)", 1020, 4, 3465, 30);
  t.caption(t.next(), 120, 5, 900, "TEL");
  t.box("Text3(7)", 1020, 5, 1710, 20);
  t.box("Text3(8)", 2775, 5, 1710, 20);
}

// Vehicle (50-58).
void vehicle(Table& t) {
  t.frame("Frame6", 150, 2505, 4605, 1410, "車両情報");
  const char* captions[] = {"車名", "仕様", "型式", "車体色"};
  const int widths[] = {3465, 3465, 2100, 2100};
  const int lengths[] = {30, 30, 20, 20};
  for (int i = 0; i < 4; ++i) {
    t.caption(t.next(), 120, i, 900, captions[i]);
    // The Text3 numbers continue from the customer's 1 to 8, giving Text3(9) to Text3(12).
    t.box(QStringLiteral("Text3(%1)").arg(9 + i), 1020, i, widths[i], lengths[i]);
  }
}

const char* const kDocuments[] = {"印鑑証明", "住民票", "下取車納税証明", "譲渡証明", "委任状", "自認書、承諾書"};
const char* const kPayments[] = {"現  金", "クレジット", "その他"};

// Required documents (59-65).
void documents(Table& t) {
  t.frame("Frame7", 8580, 7290, 4575, 1110, "必要書類");
  // Two boxes per row on three rows give Check1(1) to Check1(6); plan continues with 7 to 9.
  for (int i = 0; i < 6; ++i)
    t.add(QStringLiteral("Check1(%1)").arg(i + 1), Kind::CheckBox, i % 2 ? 2340 : 120, row(i / 2),
          2100, kBox, kDocuments[i]);
}

// Payment plan (66-82).
void plan(Table& t) {
  t.frame("Frame8", 8580, 8460, 4575, 1785, "お支払いプラン");
  const char* captions[] = {"元金・利率％・回数", "ボーナス加算・回", "初回支払・回", "2回目以降・回"};
  // One counter runs through all rows. Row 0 has three boxes (1 to 3) and rows 1 to 3 have two
  // each, which gives Text10(1) to Text10(9) as the tab order lists them.
  int box = 1;
  for (int r = 0; r < 4; ++r) {
    t.caption(t.next(), 120, r, 1620, captions[r]);
    t.box(QStringLiteral("Text10(%1)").arg(box++), 1770, r, 1200, 10);
    if (r == 0) t.box(QStringLiteral("Text10(%1)").arg(box++), 3000, r, 630, 10);
    // On row 0 the last box moves to 3660 to make room for the extra box at 3000.
    t.box(QStringLiteral("Text10(%1)").arg(box++), r == 0 ? 3660 : 3000, r, 630, 10);
  }
  for (int i = 0; i < 3; ++i)
    t.add(QStringLiteral("Check1(%1)").arg(7 + i), Kind::CheckBox, 120 + i * 1440, row(4), 1380, kBox,
          kPayments[i]);
}

// Staff and voluntary insurance (83-90).
void staffAndInsurance(Table& t) {
  // Frame9 is added before Frame10 even though it sits lower on the screen (top 9105 against
  // 7290), so list order is not screen order.
  t.frame("Frame9", 13230, 9105, 1845, 615, "担当者");
  t.box("Text12(6)", 120, 0, 1605, 10);
  t.frame("Frame10", 13230, 7290, 1845, 1755, "任意保険");
  Control& status = t.add("Combo2", Kind::ComboBox, 120, row(0), 1605, kBox);
  status.items = QStringList{"1、当社新規", "2、車両入替", "3、未加入"};
  t.caption("Label87", 120, 1, 1605, "保険会社");
  t.box("Text12(5)", 120, 2, 1605, 10);
  t.caption(t.next(), 120, 3, 1605, "保険 満了日");
  t.add("DTPicker5", Kind::DateBox, 120, row(4), 1605, kBox);
}

// Amounts, ending with the modify button (91-123).
void amounts(Table& t) {
  constexpr int captionWidth = 1755, boxLeft = 2040, boxWidth = 2400;
  constexpr int payCaption = 1080, payLeft = 1260, payWidth = 1200;
  t.frame("Frame11", 150, 6300, 4605, 4005, "金額明細");
  t.caption(t.next(), 120, 0, captionWidth, "車両本体価格");
  t.box("Text5(1)", boxLeft, 0, boxWidth, 10);
  // The padding spaces in this caption are part of its text.
  t.caption("Label12", 120, 1, captionWidth, "            値引き　▲   ");
  t.box("Text5(2)", boxLeft, 1, boxWidth, 10);
  t.caption(t.next(), 120, 2, captionWidth, "車両店頭引渡価格");
  t.box("Text5(3)", boxLeft, 2, boxWidth, 10);
  t.caption(t.next(), 120, 3, captionWidth, "付属・特別仕様");
  t.box("Text5(4)", boxLeft, 3, boxWidth, 10);
  t.box("Text5(0)", 120, 4, captionWidth, 14);
  t.box("Text5(5)", boxLeft, 4, boxWidth, 10);
  t.caption(t.next(), 120, 5, captionWidth, "諸費用合計");
  t.box("Text5(6)", boxLeft, 5, boxWidth, 10);
  t.caption(t.next(), 120, 6, captionWidth, "現金販売金額");
  t.box("Text5(7)", boxLeft, 6, boxWidth, 10);
  const char* payments[] = {"頭金", "うち申込金", "下取車充当額", "分割手数料"};
  for (int i = 0; i < 4; ++i) {
    // These four captions are named Label102 to Label105 directly, so they leave the next()
    // counter untouched.
    t.caption(QStringLiteral("Label%1").arg(102 + i), 120, 7 + i, payCaption, payments[i]);
    t.box(QStringLiteral("Text5(%1)").arg(8 + i), payLeft, 7 + i, payWidth, 10);
  }
  t.caption("Label39", 120, 11, payCaption, "支払総額");
  t.value("Label40", payLeft, 11, payWidth);
  t.caption(t.next(), 120, 12, 360, "原価");
  // Text15 is added directly rather than through box(), so the table sets no maxLength on it.
  t.add("Text15", Kind::TextBox, 480, row(12), 1020, kBox);
  t.caption(t.next(), 1560, 12, 360, "利益");
  t.value("Label43", 1920, 12, 1020);
  t.caption(t.next(), 3000, 12, 720, "内消費税");
  t.value("Label62", 3720, 12, 765);
  // Command1 shares row 11 with Label40, starting to its right (1260 + 1200 = 2460, before 2580).
  // Above it, Image1 fills rows 7 to 10 of the same column.
  t.add("Command1", Kind::CommandButton, 2580, row(11), 1905, kBox, "画　像");
  t.in({});
  t.add("MedB", Kind::CommandButton, 10590, 90, 855, 675, "修正 F3");
}

// A sale-fee frame: a row for each fixed fee (its caption and amount box),
// a row for each fee named from a list (its combo and amount box), then the
// total's row. The amount boxes are numbered from 1 down the frame.
struct FeeFrame {
  const char* frame;
  int top, height;
  const char* caption;
  // One caption row per fixed fee, in this order.
  std::vector<const char*> fixedFees;
  int namedFees;
  // Named fees number their combos from here on, so two frames can share the Combo7 series without
  // clashing.
  int firstCombo;  // Combo7's member of the first named fee
  // The prefix of the amount box names, such as Text7.
  const char* amounts;
  const char* total;
};

void feeFrame(Table& t, const FeeFrame& f) {
  constexpr int amountLeft = 2520, amountWidth = 1065, nameWidth = 2340;
  t.frame(f.frame, 4815, f.top, 3705, f.height, f.caption);
  const auto amount = [&](int r) {
    // The box on row r is named prefix(r + 1), so boxes number from 1 down the frame.
    t.box(QStringLiteral("%1(%2)").arg(QLatin1String(f.amounts)).arg(r + 1), amountLeft, r, amountWidth, 10);
  };
  int r = 0;
  for (const char* fee : f.fixedFees) {
    t.caption(t.next(), 120, r, nameWidth, fee);
    amount(r++);
  }
  for (int i = 0; i < f.namedFees; ++i) {
    t.add(QStringLiteral("Combo7(%1)").arg(f.firstCombo + i), Kind::ComboBox, 120, row(r), nameWidth, kBox);
    amount(r++);
  }
  // For example, Frame12 has 6 fixed rows, 6 combo rows and its total on row 12, giving Text7(1)
  // to Text7(13) and Combo7(1) to Combo7(6). Frame13 has 5 + 2 + 1 rows, giving Text8(1) to
  // Text8(8) and Combo7(7) and Combo7(8).
  t.caption(t.next(), 120, r, nameWidth, f.total);
  amount(r);
}

// The option frame and the two sale-fee frames (124-168).
void optionsAndFees(Table& t) {
  // Frame4's grids come later, from gridsAndPicture; opening Frame12 here moves the parent away
  // from Frame4.
  t.frame("Frame4", 8580, 840, 6495, 3690, "付属品・特別仕様");
  feeFrame(t, {.frame = "Frame12", .top = 3345, .height = 4005, .caption = "販売諸費用（課税分）",
               .fixedFees = {"検査,登録,届出", "車庫証明", "下取車 諸手続", "納車費用", "査定料", "資金管理費用"},
               .namedFees = 6, .firstCombo = 1, .amounts = "Text7", .total = "課税対象額"});
  feeFrame(t, {.frame = "Frame13", .top = 7410, .height = 2655, .caption = "販売諸費用（非課税分）",
               .fixedFees = {"検査,登録,届出", "車庫証明", "下取車 諸手続", "預りリサイクル預託金", "道路サービス関連"},
               .namedFees = 2, .firstCombo = 7, .amounts = "Text8", .total = "非課税 対象額"});
}

void mainButtons(Table& t) {
  // feeFrame leaves Frame13 as the parent, so these buttons must be sent back to the form.
  t.in({});
  t.add("PrintB", Kind::CommandButton, 11490, 90, 855, 675, "印刷 F4");
  t.add("Endb", Kind::CommandButton, 14190, 90, 855, 675, "終了ESC");
  t.add("WriB", Kind::CommandButton, 13290, 90, 855, 675, "保存 F12");
}

// Trade-in (172-199).
void tradeIn(Table& t) {
  constexpr int captionWidth = 960, boxWidth = 1080;
  // Caption lefts for the three columns; each box starts captionWidth to the right of its caption.
  const int columns[] = {120, 2220, 4320};
  t.frame("Frame14", 8580, 5520, 6495, 1710, "下取明細");
  t.caption(t.next(), columns[0], 0, captionWidth, "車名");
  t.box("Text9(1)", 1080, 0, 3180, 20);
  t.caption(t.next(), columns[2], 0, captionWidth, "登録No");
  t.box("Text9(2)", 5280, 0, boxWidth, 15);
  t.caption(t.next(), columns[0], 1, captionWidth, "型式");
  t.box("Text9(3)", 1080, 1, boxWidth, 20);
  t.caption(t.next(), columns[1], 1, captionWidth, "車台番号");
  t.box("Text9(4)", 3180, 1, 3180, 30);
  t.caption(t.next(), columns[0], 2, captionWidth, "初年度");
  t.box("Text9(5)", 1080, 2, boxWidth, 7);
  t.caption(t.next(), columns[1], 2, captionWidth, "査定書No");
  t.box("Text9(6)", 3180, 2, boxWidth, 10);
  t.caption(t.next(), columns[2], 2, captionWidth, "車検日");
  t.add("DTPicker4", Kind::DateBox, 5280, row(2), boxWidth, kBox);
  const char* amounts[] = {"自賠責", "自動車税", "走行距離", "下取価格", "残債額", "ﾘｻｲｸﾙ預託金"};
  for (int i = 0; i < 6; ++i) {
    const int l = columns[i % 3];
    t.caption(t.next(), l, 3 + i / 3, captionWidth, amounts[i]);
    // For example, i=2 sits in column 4320 on row 3 with a shorter box from 5280 to 6060, and its
    // "km" caption follows at 6090. i=3 goes back to column 120 on row 4.
    t.box(QStringLiteral("Text9(%1)").arg(7 + i), l + captionWidth, 3 + i / 3, i == 2 ? 780 : boxWidth, 10);
    if (i == 2) t.caption(t.next(), 6090, 3, 300, "km");
  }
}

// Used-car data (200-222).
void usedCar(Table& t) {
  t.frame("Frame15", 150, 3975, 4605, 2265, "中古車両情報　（中古車の場合のみ記入）");
  t.caption(t.next(), 120, 0, 900, "車台番号");
  t.box("Text4(1)", 1020, 0, 3465, 30);
  t.caption(t.next(), 120, 1, 900, "保証内容");
  t.add("Option1", Kind::OptionButton, 1020, row(1), 960, kBox, "保証あり");
  t.add("Option2", Kind::OptionButton, 1980, row(1), 660, kBox, "なし");
  t.box("Text4(2)", 2700, 1, 1785, 18);
  t.caption(t.next(), 120, 2, 900, "保証期間");
  t.box("Text4(3)", 1020, 2, 450, 2);
  t.caption(t.next(), 1620, 2, 900, "保証距離");
  t.box("Text4(4)", 2520, 2, 1080, 7);
  t.caption(t.next(), 120, 3, 900, "走行距離");
  t.box("Text4(5)", 1020, 3, 1080, 7);
  t.caption(t.next(), 2220, 3, 600, "初年度");
  t.box("Text4(6)", 2820, 3, 900, 6);
  t.caption(t.next(), 120, 4, 900, "オーダNo");
  t.box("Text4(7)", 1020, 4, 1800, 14);
  t.caption(t.next(), 120, 5, 900, "登録日");
  t.add("DTPicker2", Kind::DateBox, 1020, row(5), 1440, kBox);
  t.caption(t.next(), 2580, 5, 600, "車検日");
  t.add("DTPicker3", Kind::DateBox, 3180, row(5), 1305, kBox);
  t.caption(t.next(), 120, 6, 900, "整備");
  Control& servicing = t.add("Combo1", Kind::ComboBox, 1020, row(6), 3465, kBox);
  servicing.items = QStringList{"1、実施済", "2、納車時に実施 整備料（含む）", "3、納車時に実施 整備料（含まない）",
                                "4、整備なし 要整備箇所（有）", "5、整備なし 要整備箇所（無）"};
}

// Header (223-229).
void header(Table& t) {
  t.in({});
  Control& date = t.add("DTPicker1", Kind::DateBox, 5520, 450, 2745, 315);
  date.fontSize = 10;
  Control& number = t.add("Label999", Kind::Label, 4920, 90, 1245, 285, "000001");
  number.fontSize = 11;
  number.bold = true;
  t.add("Label56", Kind::Label, 4920, 480, 540, 255, "日付");
  Control& title = t.add("Label1", Kind::Label, 150, 60, 2430, 375, "車両見積処理");
  title.fontSize = 14;
  title.bold = true;
  title.backColour = kTitleColour;
  t.add("DelB", Kind::CommandButton, 12390, 90, 855, 675, "削除 F9");
  t.add("ヘルプ", Kind::CommandButton, 9690, 90, 855, 675, "ヘルプ F1");
  // Text1 is placed into Frame5 here, after the header's own controls, and the parent goes back to
  // the form afterwards.
  t.in("Frame5");
  t.box("Text1", 1020, 0, 1320, 14);
  t.in({});
}

void gridsAndPicture(Table& t) {
  t.in("Frame4");
  // MSFlexGrid1(1), at the right, is added before MSFlexGrid1(0) at the left.
  Control& specs = t.add("MSFlexGrid1(1)", Kind::Grid, 3300, kRowTop, 3075, 3330);
  specs.items = QStringList{"", "", "特別仕様", "金額"};
  Control& accessories = t.add("MSFlexGrid1(0)", Kind::Grid, 120, kRowTop, 3075, 3330);
  accessories.items = QStringList{"", "", "付属品", "金額"};
  t.in("Frame11");
  // The picture is 4 × 285 − 15 = 1125 high. Starting at row(7) = 2235, it ends at 3360, the
  // bottom of the box on row 10.
  t.add("Image1", Kind::Picture, 2580, row(7), 1905, 4 * kPitch - 15);
  t.in({});
}

void workingLabels(Table& t) {
  t.in({});
  int n = 0;
  for (const QString& name : estimateWorkingLabels()) {
    // amounts already added Label62 as a visible value, so it is not added again here.
    if (name == QLatin1String("Label62")) continue;
    QString caption;
    if (name == "Label112" || name == "Label79" || name == "Label69") caption = "未使用";
    if (name == "Label73") caption = "L73 新車伝票番号";
    if (name == "Label77") caption = "L77 仕入伝票番号";
    if (name == "Label38") caption = "L38 下取合計";
    if (name == "Label65") caption = "0.05";
    // n counts only labels actually added, so the skipped Label62 leaves no gap. The 21 labels end
    // at 150 + 20 × 705 = 14250, with a right edge of 14940, inside the 15150-wide form, and they
    // end at 10515, just above the status bar at 10530.
    Control& c = t.add(name, Kind::Label, 150 + n++ * 705, 10320, 690, 195, caption);
    c.fontSize = 7;
    c.backColour = 0xC0FFFF;
  }
  Control& bar = t.add("StatusBar1", Kind::StatusBar, 0, 10530, 15150, 270);
  bar.items = QStringList{"CAPS", "NUM", "INS", "SCRL"};
}

// 97 names; the estimate's own list starts at index 97.
const QStringList kSharedTabOrder = {
    "Combo5", "DTPicker1", "Text1", "Text3(1)", "Text3(2)", "Text3(3)", "Text3(4)", "Text3(5)",
    "Text3(6)", "Text3(7)", "Text3(8)", "Text3(9)", "Text3(10)", "Text3(11)", "Text3(12)", "Text4(1)",
    "Option1", "Option2", "Text4(2)", "Text4(3)", "Text4(4)", "Text4(5)", "Text4(6)", "Text4(7)",
    "DTPicker2", "DTPicker3", "Combo1", "Text5(1)", "Text5(2)", "Text5(3)", "Text5(4)", "Text5(0)",
    "Text5(5)", "Text5(6)", "Text5(7)", "Text5(8)", "Text5(9)", "Text5(10)", "Text5(11)", "Text15",
    "Text6(1)", "Text6(2)", "Text6(3)", "Text6(4)", "Combo3", "Text6(5)", "Text6(6)", "Text6(7)",
    "Text6(0)", "Text6(8)", "Text7(1)", "Text7(2)", "Text7(3)", "Text7(4)", "Text7(5)", "Text7(6)",
    "Combo7(1)", "Text7(7)", "Combo7(2)", "Text7(8)", "Combo7(3)", "Text7(9)", "Combo7(4)", "Text7(10)",
    "Combo7(5)", "Text7(11)", "Combo7(6)", "Text7(12)", "Text7(13)", "Text8(1)", "Text8(2)", "Text8(3)",
    "Text8(4)", "Text8(5)", "Combo7(7)", "Text8(6)", "Combo7(8)", "Text8(7)", "Text8(8)", "Text13(1)",
    "Text13(2)", "Text13(3)", "Text13(4)", "Text13(5)", "Text9(1)", "Text9(2)", "Text9(3)", "Text9(4)",
    "Text9(5)", "Text9(6)", "DTPicker4", "Text9(7)", "Text9(8)", "Text9(9)", "Text9(10)", "Text9(11)",
    "Text9(12)"};

// The estimate's own controls, after the part of the tab order it shares
// with the sale.
const QStringList kOwnTabOrder = {
    "Combo2", "Text12(5)", "DTPicker5", "Text12(6)", "Check1(1)", "Check1(2)", "Check1(3)", "Check1(4)",
    "Check1(5)", "Check1(6)", "Text10(1)", "Text10(2)", "Text10(3)", "Text10(4)", "Text10(5)", "Text10(6)",
    "Text10(7)", "Text10(8)", "Text10(9)", "Check1(7)", "Check1(8)", "Check1(9)", "Command1", "MedB",
    "PrintB", "DelB", "WriB", "Endb", "ヘルプ"};

}  // namespace

const QStringList& slipSharedTabOrder() { return kSharedTabOrder; }

const QStringList& estimateWorkingLabels() {
  // Label62 stays in this list even though workingLabels does not add it again.
  static const QStringList labels = {"Label112", "Label79", "Label69", "Label70", "Label71", "Label75",
                                     "Label66",  "Label72", "Label76", "Label67", "Label73", "Label77",
                                     "Label78",  "Label68", "Label58", "Label59", "Label60", "Label61",
                                     "Label62",  "Label63", "Label65", "Label38"};
  return labels;
}

FormSpec estimateForm() {
  FormSpec f;
  f.name = "estimate";
  f.caption = "車両見積処理";
  f.width = 15150;
  f.height = 10800;
  f.font = "ＭＳ Ｐゴシック";
  f.fontSize = 9;
  Table t(f);
  // This call order sets the order of the control list and every numbered caption name.
  taxes(t);
  recycling(t);
  customer(t);
  vehicle(t);
  documents(t);
  plan(t);
  staffAndInsurance(t);
  amounts(t);
  optionsAndFees(t);
  mainButtons(t);
  tradeIn(t);
  usedCar(t);
  header(t);
  gridsAndPicture(t);
  workingLabels(t);
  const QStringList tabOrder = slipSharedTabOrder() + kOwnTabOrder;
  // Names found in neither list, such as frames, captions, grids, the working labels and the
  // status bar, get −1 from indexOf. For example, Combo5 gets 0, Combo2 gets 97 and ヘルプ gets 125.
  for (Control& c : f.controls) c.tabIndex = int(tabOrder.indexOf(c.name));
  return f;
}

}  // namespace slips
