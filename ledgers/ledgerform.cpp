/*
 * Builds the window of a ledger screen from its LedgerKind as a control table in twips: the four
 * buttons along the top, the title, the code and name boxes with their labels, the amount box and
 * its label on three-field kinds, the list grid on the right and an optional status bar. Tab order
 * runs Text1, Text2, Text3, the grid, then 削除, 保存, 終了 and ヘルプ. The layout list gives the controls
 * the frame scales on resize; the grid is last in both lists and outside the font count, so its
 * font is not scaled.
 */
#include "ledgers/ledgerform.h"

#include <algorithm>

namespace ledgers {
namespace {

using platform::forms::Control;
using platform::forms::control;
using platform::forms::Kind;
using platform::forms::withFont;

constexpr int kWidth = 8910, kHeight = 5445;
constexpr int kStatusHeight = 300;
// Wide enough for the largest amount, "9,999,999,999", shown whole.
constexpr int kAmountWidth = 1800;
const QString kMincho = QStringLiteral("ＭＳ 明朝");

Control mincho(Control c, double points = 12) { return withFont(std::move(c), kMincho, points); }

Control box(const QString& name, int left, int top, int width, int tab) {
  return mincho(control(name, Kind::TextBox, left, top, width, 315, {}, {}, tab));
}

// A label's place: wide enough for its caption in 12 pt (16 px a character).
Control label(const QString& name, const QString& caption, int left, int top, int width, int height) {
  // For "ミッションコード" (8 characters) needed is 8×240+120 = 2040 against 1755, so the label widens by
  // 285 and moves left by min(300−60, 285) = 240 to left 60, ending at 2100 before the box at
  // 2160.
  const int needed = int(caption.size()) * 240 + 120;
  if (needed > width) {
    // The shift never takes a label whose left is at least 60 below 60; any further growth goes to
    // the right.
    left -= std::min(left - 60, needed - width);
    width = needed;
  }
  return mincho(control(name, Kind::Label, left, top, width, height, caption));
}

}  // namespace

platform::forms::FormSpec ledgerForm(const LedgerKind& kind) {
  platform::forms::FormSpec f;
  f.name = QStringLiteral("Form1");
  f.caption = kind.caption;
  f.width = kWidth;
  f.height = kHeight;
  const bool three = kind.threeField();
  // Only the help button's place differs between the two layouts.
  f.controls.push_back(control("ヘルプ", Kind::CommandButton, three ? 4320 : 4260, 300, 915, 795, "ヘルプ F1", {}, 7));
  f.controls.push_back(control("削除", Kind::CommandButton, 5385, 300, 915, 795, "削 除 F9", {}, 4));
  f.controls.push_back(control("保存", Kind::CommandButton, 6465, 300, 915, 795, "保 存 F12", {}, 5));
  f.controls.push_back(control("終了", Kind::CommandButton, 7545, 300, 915, 795, "終了 ESC", {}, 6));
  const QRect& t = kind.titlePlace;
  f.controls.push_back(mincho(control("Label2", Kind::Label, t.x(), t.y(), t.width(), t.height(), kind.title), 18));
  if (three) {
    f.controls.push_back(label("Label1", kind.codeLabel, 180, 1980, 1755, 300));
    f.controls.push_back(box("Text1", 2160, 1980, 975, 0));
    f.controls.push_back(label("Label3", kind.nameLabel, 150, 2610, 1815, 315));
    f.controls.push_back(box("Text2", 2160, 2610, kind.nameWidth, 1));
    f.controls.push_back(label("Label4", kind.amountLabel, 120, 3270, 1815, 315));
    f.controls.push_back(box("Text3", 2160, 3300, kAmountWidth, 2));
  } else {
    f.controls.push_back(label("Label1", kind.codeLabel, 300, 1980, 1755, 300));
    f.controls.push_back(box("Text1", 2160, 1980, 975, 0));
    f.controls.push_back(label("Label3", kind.nameLabel, 300, 2880, 1755, 315));
    f.controls.push_back(box("Text2", 2160, 2880, kind.nameWidth, 1));
  }
  Control grid = control("MSFlexGrid1", Kind::Grid, 5040, 1440, 3495, 3555, {}, {}, 3);
  grid.items = kind.headings;
  f.controls.push_back(mincho(grid));
  if (kind.statusBar) {
    // The status bar spans the window's full width along its bottom edge.
    Control status = control("StatusBar1", Kind::StatusBar, 0, kHeight - kStatusHeight, kWidth, kStatusHeight);
    status.items = QStringList{"CAPS", "NUM", "INS", "SCRL"};
    f.controls.push_back(status);
  }
  return f;
}

QStringList ledgerLayoutList(const LedgerKind& kind) {
  if (kind.threeField())
    return {"ヘルプ", "Text3", "Text1", "Text2", "削除", "終了", "保存", "Label4", "Label2", "Label1", "Label3",
            "MSFlexGrid1"};
  return {"Text1", "Text2", "削除", "終了", "保存", "Label2", "Label1", "Label3", "ヘルプ", "MSFlexGrid1"};
}

// 11 of the 12 three-field controls and 9 of the 10 two-field ones, each time all but the grid.
int ledgerLayoutWithFont(const LedgerKind& kind) { return kind.threeField() ? 11 : 9; }

}  // namespace ledgers
