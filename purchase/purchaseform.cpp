/*
 * Builds the layout of the vehicle purchase screen as a FormSpec, a flat list of controls with
 * positions, sizes, captions and parent frames. A Rows helper adds each control under its current
 * parent frame. The section functions run in a fixed order: header, vehicle data, costs, repairs,
 * the certificate frame with the intake frame inside it, then hidden working fields. purchaseForm
 * then gives each control its tab index from kTabOrder. bodyTypeDesignList and layoutOrder return
 * fixed lists that are built once.
 */
#include "purchase/purchaseform.h"

namespace purchase {

using namespace platform::forms;

namespace {

// Rows inside a frame start at kTopRow and are kPitch apart, so row(0) is 270 and row(3) is 1260.
constexpr int kPitch = 330;   // rows inside a frame
constexpr int kTopRow = 270;  // first row inside a frame
// A text box is kBox high; a caption is kCaption high and sits 30 lower so its text lines up with
// the box.
constexpr int kBox = 285;
constexpr int kCaption = 255;
constexpr qint64 kWhite = 0xFFFFFF;
constexpr qint64 kInfoYellow = 0xE1FFFF;
constexpr qint64 kNumberBack = 0xFFF3E8;
constexpr qint64 kClickBack = 0x800000;   // dark blue
constexpr qint64 kClickText = 0x00FFFF;   // yellow
constexpr qint64 kDesktop = 0x808000;     // repair-item caption background

int row(int r) { return kTopRow + r * kPitch; }

struct Rows {
  FormSpec& f;
  QString parent;

  // The returned reference points into f.controls and becomes invalid at the next add, so callers
  // set fields on it at once.
  Control& add(const QString& name, Kind kind, int l, int t, int w, int h, const QString& caption = {}) {
    f.controls.push_back(control(name, kind, l, t, w, h, caption, parent));
    return f.controls.back();
  }
  Control& caption(const QString& name, int l, int r, int w, const QString& text) {
    // Captions sit 30 below the row top, so row 1 gives a top of 630.
    return add(name, Kind::Label, l, row(r) + 30, w, kCaption, text);
  }
  Control& box(const QString& name, int l, int r, int w, int maxLength = 0) {
    Control& c = add(name, Kind::TextBox, l, row(r), w, kBox);
    c.maxLength = maxLength;
    return c;
  }
  Control& combo(const QString& name, int l, int r, int w, const QStringList& items = {}) {
    // Combos are 15 taller than text boxes.
    Control& c = add(name, Kind::ComboBox, l, row(r), w, kBox + 15);
    c.items = items;
    return c;
  }
  // A caption that opens a lookup when clicked.
  Control& clickable(const QString& name, int l, int t, int w, int h, const QString& text,
                     qint64 back = kClickBack) {
    Control& c = add(name, Kind::Label, l, t, w, h, text);
    c.foreColour = kClickText;
    c.backColour = back;
    c.bold = true;
    return c;
  }
  // The frame itself goes into `in`, or at top level when `in` is empty. Every control added after
  // it goes inside it until the next frame call or until parent is cleared.
  Control& frame(const QString& name, int l, int t, int w, int h, const QString& text,
                 const QString& in = {}) {
    parent = in;
    Control& c = add(name, Kind::Frame, l, t, w, h, text);
    parent = name;
    return c;
  }
};

void header(Rows& t) {
  // The header controls belong to the form itself rather than to a frame.
  t.parent.clear();
  Control& title = t.add("Label1", Kind::Label, 120, 180, 3225, 405, "車両仕入原価処理");
  title.fontSize = 15.75;
  title.bold = true;
  title.backColour = kInfoYellow;
  t.add("Label31", Kind::Label, 3600, 150, 1335, 255, "車両仕入日");
  Control& date = t.add("DTPicker1", Kind::DateBox, 3600, 450, 2700, 315);
  date.fontSize = 9.75;
  Control& number = t.add("Label29", Kind::Label, 5040, 210, 1095, 195);
  number.backColour = kNumberBack;
  number.bold = true;
  t.add("ヘルプ", Kind::CommandButton, 7800, 90, 975, 615, "ヘルプ F1");
  t.add("QR", Kind::CommandButton, 8820, 120, 975, 585, "QR");
  t.add("BPrin", Kind::CommandButton, 9870, 150, 975, 555, "画像 F2");
  t.add("BMed", Kind::CommandButton, 10920, 150, 975, 555, "修正 F3");
  t.add("BDel", Kind::CommandButton, 11940, 150, 975, 555, "削 除 F9");
  t.add("Bpre", Kind::CommandButton, 12930, 150, 975, 555, "保存 F12");
  t.add("Bend", Kind::CommandButton, 13950, 150, 975, 555, "終了ESC");
}

void vehicle(Rows& t) {
  t.frame("Frame1", 90, 810, 5775, 3225, "車両情報");
  const int capW = 990, boxL = 1170, boxW = 3600;
  const char* captions[] = {"車　　名", "仕　　様", "ミッション", "車 体 色", "装　　備"};
  const char* names[] = {"Label3", "Label7", "Label6", "Label12", "Label13"};
  for (int i = 0; i < 5; ++i) {
    // The third caption, ミッション, is a clickable label that opens a lookup, while the others are
    // plain captions.
    if (i == 2)
      t.clickable(names[i], 120, row(i) + 30, capW, kCaption, captions[i]);
    else
      t.caption(names[i], 120, i, capW, captions[i]);
    // The five boxes are named Text1(1) to Text1(5), each holding at most 20 characters.
    t.box(QStringLiteral("Text1(%1)").arg(i + 1), boxL, i, boxW, 20);
  }
  t.caption("Label25", 120, 5, capW, "タ イ プ");
  t.combo("Combo1", boxL, 5, 1200, {"２ドア", "３ドア", "４ドア", "５ドア", "その他"});
  t.combo("Combo2", 2430, 5, 2340, bodyTypeDesignList());
  t.caption("Label33", 120, 6, capW, "走行距離");
  t.box("Text36", boxL, 6, 1200);
  t.caption("Label39", 2430, 6, 420, "Km");
  t.caption("Label58", 3000, 6, 720, "記録簿");
  t.add("Check1", Kind::CheckBox, 3780, row(6), 840, kBox, "あり");
  t.caption("Label59", 120, 7, capW, "そ の 他");
  const char* equipment[] = {"ＰＳ", "ＰＷ", "ＡＷ", "ＳＲ", "ＳＴ", "カワ", "ＡＢ", "ＴＶ", "ナビ", "Ｒスポ", "事故車"};
  for (int i = 0; i < 11; ++i) {
    // The first six checks go in row 7, 760 apart, and the rest in row 8, 900 apart. For example i
    // = 7 gives column 1 of row 8 at left 1170 + 900 = 2070, named Check9.
    const int r = i < 6 ? 7 : 8, col = i < 6 ? i : i - 6, pitch = i < 6 ? 760 : 900;
    t.add(QStringLiteral("Check%1").arg(i + 2), Kind::CheckBox, 1170 + col * pitch, row(r) - 15, pitch - 20, kBox,
          equipment[i]);
  }
}

void costs(Rows& t) {
  t.frame("Frame2", 90, 4110, 2685, 5415, "仕入原価");
  const int capW = 960, boxL = 1080, boxW = 1530;
  t.clickable("Label14", 90, row(0) + 15, capW, kCaption, "仕 入 先");
  t.box("Text2", boxL, 0, boxW, 20);
  // Rows 9 to 11 (Label4, Label8, Label9) have empty captions but still get boxes Text3(9) to
  // Text3(11).
  const char* captions[] = {"車 両 原 価", "落 札 費 用", "陸   送   費", "ﾅﾝﾊﾞｰ変更料", "名義変 更料", "自 動 車 税",
                            "重   量   税", "保   険   料", "", "", "", "修 理 金 額"};
  const char* names[] = {"Label15", "Label16", "Label17", "Label18", "Label19", "Label20",
                         "Label21", "Label22", "Label4",  "Label8",  "Label9",  "Label23"};
  for (int i = 0; i < 12; ++i) {
    t.caption(names[i], 90, i + 1, capW, captions[i]);
    t.box(QStringLiteral("Text3(%1)").arg(i + 1), boxL, i + 1, boxW);
  }
  t.caption("Label24", 90, 13, capW, "原 価 合 計");
  // The cost total is a white label rather than a box, so it can't be typed into.
  Control& total = t.add("Label27", Kind::Label, boxL, row(13), boxW, kBox);
  total.backColour = kWhite;
  t.caption("Label5", 90, 14, capW, "販売利益額");
  t.box("Text51", boxL, 14, boxW);
  // Working fields: tax rate, taxable base, always "0", picture name and
  // count, supplier code.
  for (const char* name : {"Label34", "Label35", "Label36", "Label37", "Label38", "Label57"})
    t.add(name, Kind::Label, 90, 5100, 300, 195);
}

void repairs(Rows& t) {
  t.frame("Frame3", 2760, 4110, 3105, 5415, "修理費明細");
  Control& grid = t.add("MSFlexGrid1", Kind::Grid, 90, 210, 2955, 3825);
  // The grid's items are its five header texts, with columns 1 and 2 named.
  grid.items = QStringList{"", "作業内容", "金額", "", ""};
  // This clickable caption uses kDesktop as its background rather than the usual dark blue.
  t.clickable("Label28", 60, 4140, 1965, 255, "修　理　内　容", kDesktop);
  t.add("Label30", Kind::Label, 2160, 4140, 855, 255, "金　額");
  Control& name = t.add("Text52", Kind::TextBox, 60, 4470, 1995, 285);
  name.maxLength = 20;
  t.add("Text53", Kind::TextBox, 2100, 4470, 915, 285);
  t.add("Command2", Kind::CommandButton, 330, 4920, 1095, 315, "削　除");
  t.add("Command1", Kind::CommandButton, 1770, 4920, 1095, 315, "書　込");
  t.add("Label32", Kind::Label, 60, 4860, 555, 195);
}

void certificate(Rows& t) {
  t.frame("Frame4", 5910, 990, 9135, 8535, "車検証情報");
  // Left column: a caption, then its box; rows 300 twips apart above the owner lines.
  const int capW = 1440, boxL = 1560, capL2 = 2820, capW2 = 840, boxL2 = 3690, boxW = 1200, boxW2 = 1080;
  // The left column of this frame uses its own pitch of 300 from 240, so at(4) is 1440. The right
  // column keeps using row() with a pitch of 330.
  const auto at = [](int r) { return 240 + r * 300; };
  const auto caption = [&t, at](const char* name, int l, int r, int w, const char* text) {
    t.add(name, Kind::Label, l, at(r) + 30, w, kCaption, text);
  };
  const auto box = [&t, at](const char* name, int l, int r, int w, int maxLength) {
    // maxLength is set through the reference add returns, before any other control is added.
    t.add(name, Kind::TextBox, l, at(r), w, kBox).maxLength = maxLength;
  };
  const auto combo = [&t, at](const char* name, int l, int r, int w, const QStringList& items) {
    t.add(name, Kind::ComboBox, l, at(r), w, kBox).items = items;
  };
  caption("Label85", 120, 0, capW, "変更前　登録番号");
  box("Text31", boxL, 0, 2040, 12);
  caption("Label42", 120, 1, capW, "変更後　登録番号");
  box("Text32", boxL, 1, 2040, 12);
  caption("Label41", 120, 2, capW, "型式");
  box("Text33", boxL, 2, 700, 5);
  caption("Label62", capL2, 2, capW2, "類別");
  box("Text34", boxL2, 2, 600, 4);
  t.clickable("Label80", 120, at(3) + 15, capW, kCaption, "車両メーカー");
  box("Text35", boxL, 3, boxW, 10);
  caption("Label69", capL2, 3, capW2, "車　　名");
  combo("DBCombo4", boxL2, 3, boxW2, {});
  caption("Label45", 120, 4, capW, "登録年月日");
  t.add("DTPicker2", Kind::DateBox, boxL, at(4), boxW, kBox);
  caption("Label46", capL2, 4, capW2, "初年度");
  box("Text5", boxL2, 4, 800, 7);
  caption("Label47", 120, 5, capW, "種 別");
  combo("Combo3", boxL, 5, boxW, {"小型", "普通", "軽自動車", "大型特殊", "その他"});
  caption("Label48", capL2, 5, capW2, "用 途");
  combo("Combo4", boxL2, 5, boxW2, {"貨物", "乗用", "特殊用途", "乗合", "貸渡", "幼児専用", "建設機械", "その他"});
  caption("Label55", 120, 6, capW, "自家用区分");
  combo("Combo5", boxL, 6, boxW, {"自家用", "事業用", "その他"});
  caption("Label63", capL2, 6, capW2, "車体形状");
  combo("Combo6", boxL2, 6, boxW2, {"箱型", "バン", "ダンプ", "ｽﾃｰｼｮﾝﾜｺﾞﾝ", "ｷｬﾌﾞｵｰﾊﾞｰ", "トレーラー", "ボンネット", "その他"});
  caption("Label70", 120, 7, capW, "型　　　式");
  box("Text6", boxL, 7, boxW, 20);
  caption("Label82", capL2, 7, capW2, "燃料種別");
  combo("Combo9", boxL2, 7, boxW2, {"ガソリン", "軽油", "ＬＰＧ", "その他"});
  caption("Label75", 120, 8, capW, "車　台　番　号");
  box("Text14", boxL, 8, 3240, 30);
  caption("Label76", 120, 9, capW, "原動機型式");
  box("Text15", boxL, 9, boxW, 15);
  caption("Label81", capL2, 9, capW2, "排気量");
  box("Text19", boxL2, 9, 800, 6);
  // Owner and user: the captions copy into the second-hand intake.
  const char* owner[] = {"所有者氏名", "所有者住所", "使用者氏名", "使用者住所"};
  const char* ownerLabels[] = {"Label52", "Label51", "Label50", "Label49"};
  const int ownerLengths[] = {15, 25, 15, 25};
  for (int i = 0; i < 4; ++i) {
    // Owner and user rows start at 3300 and are 300 apart. Their boxes Text24 to Text27 sit 15
    // above the captions.
    t.add(ownerLabels[i], Kind::Label, 180, 3300 + i * 300, 1200, kCaption, owner[i]);
    Control& c = t.add(QStringLiteral("Text%1").arg(24 + i), Kind::TextBox, boxL, 3285 + i * 300, 3240, 270);
    c.maxLength = ownerLengths[i];
  }
  t.add("Label83", Kind::Label, 120, 4560, capW, kCaption, "本　拠　地");
  t.add("Text28", Kind::TextBox, boxL, 4530, 3240, kBox).maxLength = 20;
  t.add("Label84", Kind::Label, 120, 4890, capW, kCaption, "所在場所");
  t.add("Text29", Kind::TextBox, boxL, 4860, 3240, kBox).maxLength = 20;
  t.add("Label86", Kind::Label, 120, 5220, capW, kCaption, "車検満了日");
  t.add("DTPicker3", Kind::DateBox, boxL, 5190, 1800, kBox);

  // Right column: capacity, loads, weights, dimensions, axle weights.
  const int capR = 4950, boxR = 6060, capR2 = 7050, boxR2 = 7980, numW = 900;
  const int capRW = 1080;
  // Here t.caption and t.box use row(), so row 4 of the right column is at 1590 while row 4 on the
  // left is at 1440.
  t.caption("Label71", capR, 0, capRW, "乗車定員");
  t.box("Text7", boxR, 0, 450, 2);
  t.box("Text8", boxR + 540, 0, 450, 2);
  t.caption("Label72", capR, 1, capRW, "最大積載量");
  t.box("Text9", boxR, 1, numW, 6);
  t.box("Text10", boxR + 990, 1, numW, 6);
  t.caption("Label73", capR, 2, capRW, "車両重量");
  t.box("Text11", boxR, 2, numW, 7);
  t.caption("Label74", capR, 3, capRW, "車両総重量");
  t.box("Text12", boxR, 3, numW, 7);
  t.box("Text13", boxR + 990, 3, numW, 7);
  t.caption("Label77", capR, 4, 450, "長さ");
  t.box("Text16", capR + 480, 4, 750, 6);
  t.caption("Label78", capR + 1320, 4, 300, "幅");
  t.box("Text17", capR + 1650, 4, 750, 6);
  t.caption("Label79", capR + 2490, 4, 450, "高さ");
  t.box("Text18", capR + 2970, 4, 750, 6);
  t.caption("Label87", capR, 5, capRW, "前前 軸重");
  t.box("Text20", boxR, 5, numW, 7);
  t.caption("Label89", capR2, 5, 900, "前後 軸重");
  t.box("Text21", boxR2, 5, numW, 7);
  t.caption("Label90", capR, 6, capRW, "後前 軸重");
  t.box("Text22", boxR, 6, numW, 7);
  t.caption("Label10", capR2, 6, 900, "後後 軸重");
  t.box("Text23", boxR2, 6, numW, 7);
  t.caption("Label2", capR, 7, capRW, "メ　モ");
  // The memo box takes several lines and sits at a fixed top below the right-hand rows, with
  // Image1 under it.
  t.add("Text59", Kind::TextBox, capR, 2880, 4035, 1200).multiLine = true;
  t.add("Image1", Kind::Picture, capR, 4200, 4035, 3405);
  // Working fields of the vehicle-data lookup.
  t.add("Label11", Kind::Label, capR, 7700, 600, 195);
  t.add("Label40", Kind::Label, capR + 700, 7700, 900, 195);
}

void intake(Rows& t) {
  // The intake frame is placed inside Frame4, and its own rows use row() counted from the frame's
  // top.
  t.frame("Frame5", 210, 5700, 4605, 2745, "古物情報  受入", "Frame4");
  const char* captions[] = {"氏 名", "住 所", "年 齢", "職 業", "特 徴", "確認方法"};
  const char* names[] = {"Label56", "Label54", "Label53", "Label44", "Label43", "Label26"};
  for (int i = 0; i < 6; ++i) {
    t.caption(names[i], 120, i, 780, captions[i]);
    // The age box, Text4(3), is narrower, at 900 wide and 10 characters; the other five are 3000
    // wide and 20 characters.
    t.box(QStringLiteral("Text4(%1)").arg(i + 1), 960, i, i == 2 ? 900 : 3000, i == 2 ? 10 : 20);
  }
  // The three option buttons share the age row, to the right of its box.
  t.add("Option1", Kind::OptionButton, 1980, row(2), 720, kBox, "買受");
  t.add("Option2", Kind::OptionButton, 2760, row(2), 720, kBox, "委託");
  t.add("Option3", Kind::OptionButton, 3540, row(2), 960, kBox, "未処理");
}

void working(Rows& t) {
  // The working fields are placed at top level, with the three QR boxes all at position 0, 0.
  t.parent.clear();
  for (const char* name : {"TextQR1", "TextQR2", "textQR3"}) t.add(name, Kind::TextBox, 0, 0, 300, 285);
  // The status bar spans the full form width at top 9600.
  Control& bar = t.add("StatusBar1", Kind::StatusBar, 0, 9600, kPurchaseWidth, 360);
  bar.items = QStringList{"CAPS", "NUM", "INS", "SCRL"};
}

// Sets the tab order: each control's index in this list becomes its tab index.
const QStringList kTabOrder = {
    "DTPicker1", "Text1(1)", "Text1(2)", "Text1(3)", "Text1(4)", "Text1(5)", "Combo1", "Combo2", "Text36",
    "Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8", "Check9", "Check10",
    "Check11", "Check12", "Text2", "Text3(1)", "Text3(2)", "Text3(3)", "Text3(4)", "Text3(5)", "Text3(6)",
    "Text3(7)", "Text3(8)", "Text3(9)", "Text3(10)", "Text3(11)", "Text3(12)", "Text51", "Text52", "Text53",
    "Command1", "Command2", "MSFlexGrid1", "Text31", "Text32", "Text33", "Text34", "Text35", "DBCombo4",
    "DTPicker2", "Text5", "Combo3", "Combo4", "Combo5", "Combo6", "Text6", "Combo9", "Text14", "Text15",
    "Text19", "Text7", "Text8", "Text9", "Text10", "Text11", "Text12", "Text13", "Text16", "Text17",
    "Text18", "Text20", "Text21", "Text22", "Text23", "Text24", "Text25", "Text26", "Text27", "Text28",
    "Text29", "DTPicker3", "Text59", "Text4(1)", "Text4(2)", "Text4(3)", "Option1", "Option2", "Option3",
    "Text4(4)", "Text4(5)", "Text4(6)", "BPrin", "BMed", "BDel", "Bpre", "Bend", "ヘルプ", "QR"};

}  // namespace

const QStringList& bodyTypeDesignList() {
  // Several entries end in a blank, kept as part of the text; the list is built once and the same
  // object is returned on every call.
  static const QStringList list = {
      "セダン", "ハードトップ ", "バン", "ミニバン", "クーペ ", "ワゴン", "ステーションワゴン", "３ボックス ",
      "２.５ボックス ", "２ボックス ", "１.５ボックス ", "ワンボックス ", "ハイルーフ ", "トラック",
      "ダブルピック", "サルーン ", "リムジン ", "コンバーチブル", "カブリオレ ", "ハッチバック ",
      "ファストバック ", "ピックアップ ", "ボンネットタイプ ", "キャブオーバー "};
  return list;
}

// Returns a fixed list of control names in a set order, built once and the same on every call.
const QStringList& layoutOrder() {
  static const QStringList order = {
      "ヘルプ", "QR", "Frame4", "Frame5", "Option3", "Text4(6)", "Text4(5)", "Text4(4)", "Text4(3)",
      "Text4(2)", "Text4(1)", "Option2", "Option1", "Label56", "Label54", "Label53", "Label44", "Label43",
      "Label26", "Text59", "Text35", "Text23", "Text22", "Text21", "Text20", "Text25", "Text24", "Text19",
      "Text18", "Text17", "Combo9", "Text16", "Text15", "Text14", "Text13", "Text12", "Text11", "Text10",
      "Text9", "Text8", "Text7", "Text6", "Combo6", "Combo5", "Combo4", "Combo3", "Text5", "Text33",
      "Text28", "Text29", "Text34", "Text31", "Text32", "Text26", "Text27", "DTPicker3", "DTPicker2",
      "DBCombo4", "Label85", "Label42", "Label41", "Label62", "Label45", "Label46", "Label47", "Label48",
      "Label49", "Label50", "Label51", "Label52", "Label55", "Label63", "Label69", "Label70", "Label71",
      "Label72", "Label73", "Label74", "Label75", "Label76", "Label77", "Label78", "Label79", "Label80",
      "Label81", "Label82", "Label83", "Label84", "Label86", "Label87", "Label89", "Label90", "Label10",
      "Label2", "Frame3", "Command1", "Text53", "Text52", "Label30", "Label28", "Label32", "Frame2",
      "Text3(8)", "Text3(7)", "Text3(6)", "Text3(5)", "Text3(4)", "Text3(3)", "Text3(2)", "Text3(1)", "Text2",
      "Text3(9)", "Text3(11)", "Text3(10)", "Text3(12)", "Text51", "Label27", "Label24", "Label23", "Label22",
      "Label21", "Label20", "Label19", "Label18", "Label17", "Label16", "Label15", "Label14", "Label5",
      "Label4", "Label8", "Label9", "Frame1", "Check1", "Text1(3)", "Text1(1)", "Text1(5)", "Text1(2)",
      "Text1(4)", "Combo1", "Combo2", "Text36", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7",
      "Check8", "Check9", "Check10", "Check11", "Check12", "Label59", "Label3", "Label6", "Label7",
      "Label12", "Label13", "Label25", "Label33", "Label39", "Label58", "BDel", "BMed", "BPrin", "Bend",
      "Bpre", "DTPicker1", "Label29", "Label31", "Command2", "Label1", "Image1", "MSFlexGrid1"};
  return order;
}

FormSpec purchaseForm() {
  FormSpec f;
  f.name = "purchase";
  f.caption = "車両仕入";
  f.width = kPurchaseWidth;
  f.height = kPurchaseHeight;
  f.font = "ＭＳ Ｐゴシック";
  f.fontSize = 9;
  // Rows starts with no parent, and the frames change it as each section adds its controls.
  Rows t{f, {}};
  header(t);
  vehicle(t);
  costs(t);
  repairs(t);
  certificate(t);
  intake(t);
  working(t);
  // A control not in kTabOrder, such as a label or frame, gets -1 from indexOf; "DTPicker1" gets 0
  // and "Text1(1)" gets 1.
  for (Control& c : f.controls) c.tabIndex = int(kTabOrder.indexOf(c.name));
  return f;
}

}  // namespace purchase
