/*
 * Builds the tax and insurance window as a list of control entries in twips. It holds the title,
 * four command buttons, the name heading with code and name boxes, and three frames: twelve
 * monthly boxes, the weight-tax chooser with its options, and six insurance periods each with an
 * option and a box. The list and the status bar come last. Controls that name a frame as parent
 * take positions relative to that frame. taxInsLayoutList gives the order in which the resize
 * scales the controls.
 */
#include "ledgers/taxinsform.h"

namespace ledgers {
namespace {

using platform::forms::Control;
using platform::forms::control;
using platform::forms::Kind;
using platform::forms::withFont;

// The status bar's top is kHeight minus kStatusHeight, so it sits on the window's bottom edge.
constexpr int kWidth = 9795, kHeight = 6900;
constexpr int kStatusHeight = 300;
constexpr int kBoxStep = 870;  // twips from one amount box to the next
// The box is 15 twips narrower than the step, leaving a gap between neighbours.
constexpr int kBoxWidth = 855;

// Code box, name box and the chooser take this font.
Control gothic(Control c) { return withFont(std::move(c), QStringLiteral("ＭＳ Ｐゴシック"), 11.25); }

}  // namespace

platform::forms::FormSpec taxInsForm() {
  platform::forms::FormSpec f;
  f.name = QStringLiteral("Form1");
  f.caption = QStringLiteral("税金・保険台帳");
  f.width = kWidth;
  f.height = kHeight;
  auto& c = f.controls;
  c.push_back(withFont(control("Label2", Kind::Label, 510, 180, 3255, 495, "税金保険台帳"), QStringLiteral("ＭＳ 明朝"), 18));
  c.push_back(control("ヘルプ", Kind::CommandButton, 5460, 180, 915, 795, "ヘルプ F1", {}, 43));
  c.push_back(control("削除", Kind::CommandButton, 6540, 210, 915, 795, "削 除 F9", {}, 40));
  c.push_back(control("保存", Kind::CommandButton, 7620, 210, 915, 795, "保 存 F12", {}, 41));
  c.push_back(control("終了", Kind::CommandButton, 8655, 210, 915, 795, "終了 ESC", {}, 42));
  c.push_back(control("Label44", Kind::Label, 240, 1110, 795, 330, "名　称"));
  Control code = gothic(control("Text1", Kind::TextBox, 1080, 1110, 945, 330, {}, {}, 0));
  c.push_back(code);
  c.push_back(gothic(control("Text5", Kind::TextBox, 2100, 1110, 2925, 330, {}, {}, 1)));

  c.push_back(control("Frame1", Kind::Frame, 210, 1590, 5355, 1920, "自動車税"));
  c.push_back(control("Label1", Kind::Label, 90, 270, 5220, 240,
                      "    １  月     　２  月     　３  月      ４  月      ５  月      ６  月", "Frame1"));
  c.push_back(control("Label3", Kind::Label, 90, 1050, 5220, 240,
                      "    ７  月     　８  月     　９  月     １０ 月     １１ 月     １２ 月", "Frame1"));
  // Months 1 to 6 form the top row and 7 to 12 the lower, each stepping kBoxStep: month 8 is at
  // left 90 + 1 × 870 = 960, top 1320.
  for (int i = 1; i <= 12; ++i) {
    const int left = 90 + ((i - 1) % 6) * kBoxStep;
    const int top = i <= 6 ? 540 : 1320;
    // The last argument runs 2 to 13 for months 1 to 12, after the name box's 1 and before Com1's
    // 14.
    c.push_back(control(QStringLiteral("Text2(%1)").arg(i), Kind::TextBox, left, top, kBoxWidth, 330, {}, "Frame1",
                        1 + i));
  }

  c.push_back(control("Frame2", Kind::Frame, 210, 3600, 5355, 1260, "重量税"));
  c.push_back(gothic(control("Com1", Kind::ComboBox, 90, 300, 1560, 330, {}, "Frame2", 14)));
  c.push_back(control("Check1", Kind::CheckBox, 1860, 330, 600, 270, "軽", "Frame2"));
  c.push_back(control("Option2", Kind::OptionButton, 2520, 330, 780, 270, "３年", "Frame2"));
  c.push_back(control("Option3", Kind::OptionButton, 3360, 330, 780, 270, "２年", "Frame2"));
  c.push_back(control("Option4", Kind::OptionButton, 4200, 330, 780, 270, "１年", "Frame2"));
  c.push_back(control("Frame4", Kind::Frame, 1950, 630, 3300, 420, {}, "Frame2"));
  c.push_back(control("Check2", Kind::CheckBox, 0, 90, 1110, 270, "エコカー", "Frame4"));
  // TaxInsScreen hides these three rate options once the window is built.
  c.push_back(control("Option5", Kind::OptionButton, 1170, 90, 660, 270, "0%", "Frame4"));
  c.push_back(control("Option6", Kind::OptionButton, 1860, 90, 660, 270, "50%", "Frame4"));
  c.push_back(control("Option7", Kind::OptionButton, 2550, 90, 660, 270, "75%", "Frame4"));

  c.push_back(control("Frame3", Kind::Frame, 210, 4950, 5355, 1320, "自賠責保険"));
  c.push_back(control("Label6(0)", Kind::Label, 90, 270, 5220, 240,
                      "   １２ 月      １３ 月   　２４ 月      ２５ 月     ３６ 月     ３７ 月", "Frame3"));
  // Each period's option sits 300 twips right of its box and above it: period 3 has left 90 + 2 ×
  // 870 = 1830, its option at 2130, top 540, its box at 1830, top 840.
  for (int i = 1; i <= 6; ++i) {
    const int left = 90 + (i - 1) * kBoxStep;
    c.push_back(control(QStringLiteral("Option1(%1)").arg(i), Kind::OptionButton, left + 300, 540, 300, 270, {},
                        "Frame3"));
    c.push_back(control(QStringLiteral("Text4(%1)").arg(i), Kind::TextBox, left, 840, kBoxWidth, 330, {}, "Frame3",
                        14 + i));
  }

  Control list = control("MSFlexGrid1", Kind::Grid, 5640, 1260, 3855, 5055, {}, {}, 30);
  // The list's column captions come in items, as the status bar's panels do below.
  list.items = QStringList{"コード", "内　容"};
  c.push_back(list);
  Control status = control("StatusBar1", Kind::StatusBar, 0, kHeight - kStatusHeight, kWidth, kStatusHeight);
  // Six panels, the last two with empty captions.
  status.items = QStringList{"CAPS", "NUM", "INS", "SCRL", "", ""};
  c.push_back(status);
  return f;
}

QStringList taxInsLayoutList() {
  // The list must stay at 46 names with the grid last, since kTaxInsLayoutWithFont scales the
  // fonts of the first 45; Option5 to Option7 are not in it.
  QStringList out{"Frame4", "Check2", "Text5", "保存", "終了", "削除", "Frame3"};
  // The control arrays are listed from the highest index down.
  for (int i = 6; i >= 1; --i) out << QStringLiteral("Option1(%1)").arg(i);
  for (int i = 6; i >= 1; --i) out << QStringLiteral("Text4(%1)").arg(i);
  out << "Label6(0)" << "Frame2" << "Check1" << "Option4" << "Option3" << "Option2" << "Com1" << "Frame1";
  for (int i = 12; i >= 1; --i) out << QStringLiteral("Text2(%1)").arg(i);
  out << "Label3" << "Label1" << "Text1" << "Label2" << "ヘルプ" << "Label44" << "MSFlexGrid1";
  return out;
}

}  // namespace ledgers
