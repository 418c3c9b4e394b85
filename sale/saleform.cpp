/*
 * Derives the sale screen's control table from the estimate's. A copy of the estimate form is
 * emptied, and each estimate control that is not estimate-only is renamed through kFrames and
 * sorted into one of three lists: a layout list, a closing list of grids and pictures, and an
 * after list of working labels and the status bar. The layout list is followed by the take-over
 * button, then the contract and owner sections, then the closing and after lists. Only after that
 * are frames and the top strip moved to the sale's places, crowded frames squeezed and tab indexes
 * numbered, all by sale names.
 */
#include "sale/saleform.h"

#include <algorithm>
#include <climits>
#include <map>

#include "slips/estimateform.h"

namespace slips {
namespace {

using platform::forms::Control;
using platform::forms::FormSpec;
using platform::forms::Kind;

// A sale control name with its left, top, width and height in twips, which place() copies onto
// that control.
struct Place {
  const char* name;
  int left, top, width, height;
};

// Frame names of the estimate's table → the sale design's, and where the
// sale's design puts them.
struct SaleFrame {
  const char* estimateName;
  Place place;
};
// Names swap places across entries: estimate Frame5 becomes Frame13 while estimate Frame13 becomes
// Frame3. renamed() stops at the first match on the estimate name, so each name is mapped once and
// never chained.
const SaleFrame kFrames[] = {
    {"Frame5", {"Frame13", 150, 450, 4605, 1995}},    // 得意先
    {"Frame6", {"Frame8", 150, 2520, 4605, 1335}},    // 車両情報
    {"Frame15", {"Frame9", 150, 3930, 4605, 2145}},   // 中古車両情報
    {"Frame11", {"Frame10", 150, 6140, 4605, 3975}},  // 金額明細
    {"Frame1", {"Frame1", 4815, 870, 3705, 2415}},    // 税金・保険・等
    {"Frame12", {"Frame2", 4815, 3375, 3660, 4005}},  // 販売諸費用（課税分）
    {"Frame13", {"Frame3", 4815, 7425, 3660, 2655}},  // 販売諸費用（非課税分）
    {"Frame4", {"Frame4", 8580, 840, 6495, 2745}},    // 付属品・特別仕様
    {"Frame3", {"Frame14", 8580, 3660, 5175, 795}},   // リサイクル法関連費用明細
    {"Frame2", {"Frame15", 13800, 3660, 1275, 795}},  // 資金管理料金
    {"Frame14", {"Frame7", 8580, 4560, 6495, 1635}},  // 下取明細
    {"Frame8", {"Frame6", 8580, 8880, 4575, 1215}},   // お支払いプラン
    {"Frame10", {"Frame11", 13230, 7650, 1845, 1755}},  // 任意保険
    {"Frame9", {"Frame5", 13230, 9480, 1845, 615}},   // 担当者
};
// No kFrames entry carries these names, so the renaming and placing loops leave these frames where
// contractSection and ownerSection put them.
const char kContractFrame[] = "Frame16";  // 契約形態
const char kOwnerFrame[] = "Frame12";     // 登録名義人

// The top strip of the sale's design.
const Place kTopStrip[] = {
    {"Label1", 210, 60, 2295, 315},    {"Combo5", 2670, 60, 1935, 315}, {"Label999", 4920, 120, 1245, 225},
    {"DTPicker1", 5520, 450, 2745, 315}, {"ヘルプ", 8760, 90, 855, 675},  {"MedB", 10650, 90, 855, 675},
    {"PrintB", 11550, 90, 855, 675},   {"DelB", 12420, 90, 855, 675},   {"WriB", 13320, 90, 855, 675},
    {"Endb", 14220, 90, 855, 675},
};

// Inside a frame the first row starts below the caption; the last row
// keeps this much from the frame's bottom edge.
constexpr int kFirstRow = 210;
// With both margins, a frame of height 1995 leaves its rows 1995 − 45 − 210 = 1740 twips.
constexpr int kBottomMargin = 45;

// Boxes that take fewer typed characters than the estimate's.
const std::pair<const char*, int> kTypingLimits[] = {
    {"Text4(1)", 18},  // chassis number
};

// Names without an entry come back unchanged, so child controls keep their names and only their
// parent links follow the frame's new name.
QString renamed(const QString& name) {
  for (const SaleFrame& f : kFrames)
    if (name == QLatin1String(f.estimateName)) return QString::fromUtf8(f.place.name);
  return name;
}

// Returns the first control of that name, or nullptr when there is none.
Control* find(FormSpec& f, const QString& name) {
  auto it = std::find_if(f.controls.begin(), f.controls.end(), [&](const Control& c) { return c.name == name; });
  return it == f.controls.end() ? nullptr : &*it;
}

void place(Control& c, const Place& p) {
  c.left = p.left;
  c.top = p.top;
  c.width = p.width;
  c.height = p.height;
}

// A frame lower than the estimate's: its rows move closer together (and
// its boxes get a little lower) so that all of them stay inside.
void fitRows(FormSpec& f, const QString& frame, int frameHeight) {
  // Starting at INT_MAX and 0 lets the first child set both bounds; bottom stays 0 when the frame
  // has no children.
  int top = INT_MAX, bottom = 0;
  for (const Control& c : f.controls)
    if (c.parent == frame) {
      top = std::min(top, c.top);
      bottom = std::max(bottom, c.top + c.height);
    }
  const int room = frameHeight - kBottomMargin - kFirstRow;
  // Nothing to do for an empty frame, or when the rows fit and already start at or below
  // kFirstRow.
  if (bottom == 0 || (bottom - top <= room && top >= kFirstRow)) return;
  // Capped at 1, so rows that fit but start too high are only moved down, never spread apart.
  const double ratio = std::min(1.0, double(room) / double(bottom - top));
  for (Control& c : f.controls)
    if (c.parent == frame) {
      // Example: rows spanning 240 to 2400 in a frame of height 1995 give ratio 1740 / 2160 ≈
      // 0.806. A box at top 1000 moves to 210 + int(760 × 0.806) = 822, and a height of 300
      // becomes 241; left and width stay as they are.
      c.top = kFirstRow + int((c.top - top) * ratio);
      c.height = int(c.height * ratio);
    }
}

// Appends controls under the current parent. The returned reference points into out, so it must be
// used before the next add, since push_back can reallocate.
struct Adder {
  std::vector<Control>& out;
  QString parent;
  Control& add(const QString& name, Kind kind, int l, int t, int w, int h, const QString& caption = {},
               int maxLength = 0) {
    out.push_back(platform::forms::control(name, kind, l, t, w, h, caption, parent));
    out.back().maxLength = maxLength;
    return out.back();
  }
};

// 契約形態: the contract form, two deferred payments and the issuer of a
// promissory note.
std::vector<Control> contractSection() {
  std::vector<Control> out;
  Adder a{out, {}};
  a.add(kContractFrame, Kind::Frame, 8580, 6270, 6495, 1305, "契約形態");
  // Set after the frame itself is added, so the frame sits on the form and every later control is
  // its child.
  a.parent = kContractFrame;
  a.add("Label113", Kind::Label, 90, 200, 1125, 270, "契約形態");
  Control& forms = a.add("Combo4", Kind::ComboBox, 1260, 200, 1545, 300);
  forms.items = contractForms();
  a.add("Label114", Kind::Label, 90, 480, 2715, 270, "   日 付   （後払明細）  　金 額");
  a.add("DTPicker6", Kind::DateBox, 90, 740, 1695, 255);
  a.add("Text11(1)", Kind::TextBox, 1800, 720, 1035, 270);
  a.add("DTPicker7", Kind::DateBox, 90, 1000, 1695, 255);
  a.add("Text11(2)", Kind::TextBox, 1800, 990, 1035, 270);
  // Written upright, one character a line.
  a.add("Label116", Kind::Label, 2910, 200, 255, 1170, QStringList{"手", "形", "振", "出", "人"}.join(QLatin1Char('\n')));
  a.add("Label117", Kind::Label, 3180, 200, 525, 270, "住所");
  a.add("Text11(3)", Kind::TextBox, 3720, 200, 2595, 270, {}, 18);
  a.add("Label118", Kind::Label, 3180, 480, 525, 270, "氏名");
  a.add("Text11(4)", Kind::TextBox, 3720, 480, 2595, 270, {}, 18);
  a.add("Label119", Kind::Label, 3180, 740, 525, 270, "ＴＥＬ");
  a.add("Text11(5)", Kind::TextBox, 3720, 750, 2595, 270, {}, 12);
  a.add("Option3", Kind::OptionButton, 3210, 1000, 855, 255, "購入者");
  a.add("Option4", Kind::OptionButton, 4140, 1000, 1215, 255, "連帯保証人");
  a.add("Option5", Kind::OptionButton, 5430, 1000, 855, 255, "その他");
  return out;
}

// 登録名義人: the registered owner, the relation, the maximum guarantee
// amount, the planned delivery and the place of handover.
std::vector<Control> ownerSection() {
  std::vector<Control> out;
  Adder a{out, {}};
  a.add(kOwnerFrame, Kind::Frame, 8580, 7650, 4575, 1155, "登録名義人　");
  a.parent = kOwnerFrame;
  a.add("Label106", Kind::Label, 120, 210, 2285, 285, "登録名義人");
  a.add("Text12(1)", Kind::TextBox, 120, 480, 2685, 255, {}, 18);
  a.add("Label107", Kind::Label, 2430, 210, 1425, 285, "購入者との関係");
  a.add("Text12(2)", Kind::TextBox, 2835, 480, 1020, 285, {}, 8);
  a.add("Label108", Kind::Label, 3870, 210, 660, 285, "極度額");
  a.add("Text12(7)", Kind::TextBox, 3870, 495, 660, 285, {}, 8);
  a.add("Label110", Kind::Label, 120, 810, 1035, 270, "納車予定日");
  a.add("Text12(3)", Kind::TextBox, 1170, 810, 1365, 285, {}, 10);
  a.add("Label111", Kind::Label, 2580, 810, 915, 270, "引渡場所");
  a.add("Text12(4)", Kind::TextBox, 3540, 810, 970, 285, {}, 6);
  return out;
}

// The sale's own controls, after the part of the tab order it shares with
// the estimate.
const QStringList kOwnTabOrder = {
    "Combo4", "DTPicker6", "Text11(1)", "DTPicker7", "Text11(2)", "Text11(3)", "Text11(4)", "Text11(5)",
    "Option3", "Option4", "Option5", "Text12(1)", "Text12(2)", "Text12(7)", "Text12(3)", "Text12(4)",
    "Combo2", "Text12(5)", "DTPicker5", "Text12(6)", "Text10(1)", "Text10(2)", "Text10(3)", "Text10(4)",
    "Text10(5)", "Text10(6)", "Text10(7)", "Text10(8)", "Text10(9)", "Command1", "Command2", "MedB",
    "PrintB", "DelB", "WriB", "Endb", "ヘルプ"};

// Matched on the estimate's names, so this check must run before renaming, because the sale reuses
// Frame7 for the estimate's Frame14. Only Frame7's direct children are caught, through their
// parent name.
bool isEstimateOnly(const Control& c) {
  return c.name.startsWith(QLatin1String("Check1(")) || c.name == QLatin1String("Frame7") ||
         c.parent == QLatin1String("Frame7");
}

}  // namespace

const QStringList& contractForms() {
  static const QStringList items = {"1、現金", "2、現金持参", "3、現金集金", "4、現金振込",
                                    "5、小切手", "6、手形", "7、自社割賦", "8、割賦購入幹"};
  return items;
}

const QStringList& saleWorkingLabels() {
  static const QStringList labels = [] {
    QStringList l = estimateWorkingLabels();
    l.removeAll(QStringLiteral("Label62"));  // the sale's amounts frame shows it
    return l;
  }();
  return labels;
}

FormSpec saleForm() {
  // Starting from a whole copy keeps the estimate's form-level settings other than name, caption
  // and size; only the control list is rebuilt.
  const FormSpec estimate = estimateForm();
  FormSpec f = estimate;
  f.name = saleFamily().programKey;
  f.caption = saleFamily().title;
  f.width = kSaleWidth;
  f.height = kSaleHeight;
  f.controls.clear();
  const QStringList& working = saleWorkingLabels();
  std::vector<Control> layout, closing, after;
  for (Control c : estimate.controls) {
    if (isEstimateOnly(c)) continue;
    c.name = renamed(c.name);
    c.parent = renamed(c.parent);
    // Uses f.caption, so the caption has to be set before this loop.
    if (c.name == QLatin1String("Label1")) c.caption = f.caption;
    for (const auto& [name, limit] : kTypingLimits)
      if (c.name == QLatin1String(name)) c.maxLength = limit;
    // Pinned to the sale's bottom edge: its top becomes 10530 minus its own height.
    if (c.name == QLatin1String("StatusBar1")) c.top = f.height - c.height;
    if (working.contains(c.name) || c.kind == Kind::StatusBar) {
      // Working labels go 600 twips above the bottom, at top 9930; the status bar keeps the top
      // set just above.
      if (c.kind != Kind::StatusBar) c.top = f.height - 600;
      after.push_back(c);
    } else if (c.kind == Kind::Grid || c.kind == Kind::Picture) {
      // Grids and pictures end the list, in the order fixed by the sort below.
      closing.push_back(c);
    } else if (c.name == QStringLiteral("ヘルプ")) {
      layout.insert(layout.begin(), c);
    } else {
      layout.push_back(c);
    }
  }
  f.controls = layout;
  // Command2 keeps the numbers given here, because it is in neither kFrames nor the top strip.
  f.controls.push_back(platform::forms::control("Command2", Kind::CommandButton, 9690, 90, 855, 675, "見積呼出"));
  for (const auto& section : {contractSection(), ownerSection()})
    f.controls.insert(f.controls.end(), section.begin(), section.end());
  // The accessory grid, the picture, the special-equipment grid.
  std::sort(closing.begin(), closing.end(), [](const Control& a, const Control& b) {
    const auto rank = [](const Control& c) {
      // MSFlexGrid1(0) comes first, any picture next, and every other closing control last.
      return c.name == QLatin1String("MSFlexGrid1(0)") ? 0 : c.kind == Kind::Picture ? 1 : 2;
    };
    return rank(a) < rank(b);
  });
  f.controls.insert(f.controls.end(), closing.begin(), closing.end());
  f.controls.insert(f.controls.end(), after.begin(), after.end());

  // Placement runs on the assembled list by sale names, and a name that is not found is skipped.
  // fitRows needs the frame's new height, so it must follow place().
  for (const SaleFrame& frame : kFrames) {
    Control* c = find(f, QString::fromUtf8(frame.place.name));
    if (!c) continue;
    place(*c, frame.place);
    fitRows(f, c->name, c->height);
  }
  for (const Place& p : kTopStrip)
    if (Control* c = find(f, QString::fromUtf8(p.name))) place(*c, p);
  const QStringList tabOrder = slipSharedTabOrder() + kOwnTabOrder;
  // A control's tab index is its position in the combined list, or −1 when the list doesn't name
  // it; for a repeated name the first position counts.
  for (Control& c : f.controls) c.tabIndex = int(tabOrder.indexOf(c.name));
  return f;
}

SlipWindowForm saleWindowForm() {
  return {.spec = saleForm(),
          .layoutControls = kSaleLayoutControls,
          .layoutWithFont = kSaleLayoutWithFont,
          .workingLabels = saleWorkingLabels(),
          .alwaysShown = {}};
}

}  // namespace slips
