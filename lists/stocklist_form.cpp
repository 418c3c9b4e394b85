/*
 * Builds the stock list window as data: one FormSpec with its name, caption and size, then a flat
 * list of controls, each with its kind, position, size, optional caption, parent frame and tab
 * index. Controls with a parent ("Frame3", "Frame1", "Frame2") take their positions inside that
 * frame, and the others take them inside the form. Text1 and the price boxes Text2, Label4 and
 * Text3 share one row of Frame3, so the screen must show either the one or the others.
 * stockListLayout names the same controls again, as the order the frame scales them in.
 */
#include "lists/stocklist_form.h"

namespace lists {
namespace {

using platform::forms::Control;
using platform::forms::control;
using platform::forms::Kind;
using platform::forms::withFont;

constexpr int kWidth = 11775, kHeight = 8340;
// The status bar lies along the bottom edge: its top is kHeight - kStatusHeight = 8340 - 300 =
// 8040, and it spans the full width.
constexpr int kStatusHeight = 300;

Control gothic(Control c) { return withFont(std::move(c), QStringLiteral("ＭＳ Ｐゴシック"), 9.75); }
Control mincho(Control c, double points = 11.25) { return withFont(std::move(c), QStringLiteral("ＭＳ Ｐ明朝"), points); }

}  // namespace

platform::forms::FormSpec stockListForm() {
  platform::forms::FormSpec f;
  f.name = QStringLiteral("Form1");
  f.caption = QStringLiteral("在庫一覧処理");
  f.width = kWidth;
  f.height = kHeight;
  auto add = [&f](Control c) { f.controls.push_back(std::move(c)); };
  // The title alone gets the larger 15.75 point mincho; the chosen-car labels below keep mincho's
  // default of 11.25.
  add(mincho(control("Label1", Kind::Label, 180, 120, 2535, 375, "在庫一覧処理"), 15.75));
  add(control("Label10", Kind::Label, 180, 60, 1215, 255));
  add(control("Frame3", Kind::Frame, 2880, 60, 4215, 1215, "検索条件"));
  // Each option as wide as its caption needs.
  const struct {
    const char* caption;
    int left, width;
  } options[] = {{"車名", 120, 690}, {"ﾐｯｼｮﾝ", 840, 870}, {"車体色", 1740, 900}, {"燃料", 2670, 690}, {"金額", 3390, 690}};
  // Named Option1 to Option5 so that StockSearch(i) finds its button by number. The tab index i
  // runs 0 to 4, and Text1 continues the tab order at 5.
  for (int i = 0; i < 5; ++i)
    add(control(QStringLiteral("Option%1").arg(i + 1), Kind::OptionButton, options[i].left, 240, options[i].width,
                300, QString::fromUtf8(options[i].caption), "Frame3", i));
  add(control("Label3", Kind::Label, 330, 720, 1095, 285, "検索文字", "Frame3"));
  add(gothic(control("Text1", Kind::TextBox, 1560, 720, 2265, 285, {}, "Frame3", 5)));
  // Text2 begins at 540, inside Text1's span (1560 wide from 1560 is not, but Label3 at 330 is),
  // so the two search rows overlap and only one set may be visible at a time.
  add(gothic(control("Text2", Kind::TextBox, 540, 720, 1335, 285, {}, "Frame3", 6)));
  add(control("Label4", Kind::Label, 1920, 780, 600, 285, "～", "Frame3"));
  add(gothic(control("Text3", Kind::TextBox, 2550, 720, 1335, 285, {}, "Frame3", 7)));
  add(control("ヘルプ", Kind::CommandButton, 7560, 240, 915, 795, "ヘルプ F1", {}, 8));
  add(control("BFind", Kind::CommandButton, 8640, 210, 885, 795, "条件指定", {}, 9));
  add(control("BPrint", Kind::CommandButton, 9660, 210, 885, 795, "印 刷 F4", {}, 10));
  add(control("BEnd", Kind::CommandButton, 10650, 210, 885, 795, "終了ESC", {}, 11));
  add(control("Frame1", Kind::Frame, 2820, 1350, 8715, 1155, "選択車両"));
  add(control("Label2", Kind::Label, 510, 300, 5295, 165,
              "仕入年月日　  　　 　　　　　車　名　＆　仕　様  　　  　  　　　　　年　式", "Frame1"));
  add(mincho(control("Label7", Kind::Label, 180, 660, 1305, 315, {}, "Frame1")));
  add(mincho(control("Label8", Kind::Label, 1560, 660, 3435, 315, {}, "Frame1")));
  add(mincho(control("Label9", Kind::Label, 5070, 660, 915, 315, {}, "Frame1")));
  add(control("Frame2", Kind::Frame, 150, 2520, 11445, 5385, "在 庫 車 一 覧"));
  add(control("MSFlexGrid1", Kind::Grid, 240, 300, 11015, 4965, {}, "Frame2", 12));
  // Image1 and Label5 have no parent frame; Label5 only holds the picture file name for the
  // picture reader.
  add(control("Image1", Kind::Picture, 180, 630, 2505, 1785));
  add(control("Label5", Kind::Label, 240, 420, 705, 255));
  Control status = control("StatusBar1", Kind::StatusBar, 0, kHeight - kStatusHeight, kWidth, kStatusHeight);
  status.items = QStringList{"CAPS", "NUM", "INS", "SCRL"};
  add(status);
  return f;
}

// 25 names; with kStockListWithFont = 23, the last two, Image1 and MSFlexGrid1, are outside the
// font-keeping part. StatusBar1 is not listed, so it is not in the scaled set.
QStringList stockListLayout() {
  return {"ヘルプ", "Option5", "Option4", "Option3", "Option2", "Option1", "Text1",  "Label3",
          "Text2",  "Label4",  "Text3",   "BFind",  "BPrint",  "Frame2",  "Frame1",  "Label2",  "Label7",  "Label8", "Label9",
          "BEnd",   "Label10", "Label1",  "Frame3",  "Image1",  "MSFlexGrid1"};
}

}  // namespace lists
