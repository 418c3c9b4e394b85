/*
 * Builds the 古物一覧処理 window in twips: a title label, the Check1 mode button, Frame1 with six year
 * options, the help, print and end buttons, and Frame2 holding the grid. usedGoodsLayout names the
 * controls in the order the frame scales them. The grid comes last, after the 13 controls that
 * kUsedGoodsWithFont counts.
 */
#include "lists/usedgoods_form.h"

namespace lists {

using platform::forms::Control;
using platform::forms::control;
using platform::forms::Kind;

platform::forms::FormSpec usedGoodsForm() {
  platform::forms::FormSpec f;
  f.name = QStringLiteral("Form1");
  f.caption = QStringLiteral("古物一覧処理");
  f.width = 11850;
  f.height = 8340;
  auto add = [&f](Control c) { f.controls.push_back(std::move(c)); };
  add(platform::forms::withFont(control("Label1", Kind::Label, 180, 180, 2535, 495, "古物一覧処理"),
                                QStringLiteral("ＭＳ Ｐ明朝"), 15.75));
  add(control("Check1", Kind::CommandButton, 2940, 210, 1215, 795, "限定表示", {}, 0));
  add(control("Frame1", Kind::Frame, 4380, 60, 3960, 1110, "印刷条件"));
  const char* years[] = {"今年", "１年前", "２年前", "３年前", "４年前", "５年前"};
  // Options fill two rows of three in Frame1: the column is i % 3 at 1,260 apart, the row i / 3 at
  // 390 apart. Option4 (i = 3) therefore sits at 150, 660.
  for (int i = 0; i < 6; ++i)
    add(control(QStringLiteral("Option%1").arg(i + 1), Kind::OptionButton, 150 + (i % 3) * 1260,
                270 + (i / 3) * 390, 1170, 330, QString::fromUtf8(years[i]), "Frame1", 1 + i));
  add(control("ヘルプ", Kind::CommandButton, 8520, 210, 915, 795, "ヘルプ F1", {}, 8));
  add(control("BPrint", Kind::CommandButton, 9540, 210, 915, 795, "印 刷 F4", {}, 7));
  add(control("BEnd", Kind::CommandButton, 10560, 210, 915, 795, "終了ESC", {}, 9));
  add(control("Frame2", Kind::Frame, 150, 1320, 11550, 6735, "在 庫 車 一 覧"));
  add(control("MSFlexGrid1", Kind::Grid, 240, 300, 11070, 6255, {}, "Frame2", 10));
  return f;
}

QStringList usedGoodsLayout() {
  // 14 names with MSFlexGrid1 last, so the first 13 match kUsedGoodsWithFont.
  return {"ヘルプ", "Check1", "Frame1", "Option6", "Option5", "Option4", "Option3",
          "Option2", "Option1", "BPrint", "Frame2", "BEnd", "Label1", "MSFlexGrid1"};
}

}  // namespace lists
