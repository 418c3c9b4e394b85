/*
 * Describes the menu window as a table of controls: the product label and icon, the company,
 * version and release labels, the end button, and three group frames of program buttons with the
 * status bar below. mainMenuScaledControls() lists the names the geometry scales, in the order it
 * expects them.
 */
#include "shell/mainmenu_layout.h"

#include "platform/colours.h"
#include "shell/mainmenu_model.h"
#include "shell/menugroups.h"
#include "shell/menutable.h"

namespace shell {
namespace {

using namespace platform::forms;

// The three group frames share one top, width and height and differ only by their left edge.
constexpr GroupFrames kFrames{.left = {240, 3270, 6300}, .top = 840, .width = 2955, .height = 5160};
constexpr int kColumnLeft[] = {60, 1500};
// Two columns by six rows give twelve button places per frame.
constexpr int kRowTop[] = {300, 1080, 1860, 2640, 3420, 4200};
constexpr int kButtonWidth = 1395, kButtonHeight = 735;
constexpr qint64 kDarkBlue = 0x800000;  // BGR
constexpr qint64 kVersionBack = 0xFFC0C0;

Control make(const QString& name, Kind kind, int l, int t, int w, int h,
             const QString& caption = {}, double points = 0) {
  Control c = control(name, kind, l, t, w, h, caption);
  c.fontSize = points;
  return c;
}

Control slotButton(const MenuSlot& slot) {
  // column and row are 1-based. For example, column 2, row 3 gives left 1500 and top 1860. A value
  // outside 1–2 or 1–6 would index past the tables.
  return make(slot.buttonName(), Kind::CommandButton, kColumnLeft[slot.column - 1], kRowTop[slot.row - 1],
              kButtonWidth, kButtonHeight);
}

}  // namespace

FormSpec mainMenuSpec() {
  FormSpec f;
  f.name = "menu";
  f.caption = kMenuTitle;
  f.width = 9465;
  f.height = 6600;
  Control product = make("Label1", Kind::Label, 240, 120, 2955, 615, "ドルカリオ", 21.75);
  product.backColour = platform::toolTipBgr();
  f.controls.push_back(product);
  f.controls.push_back(make("Picture1", Kind::Picture, 3270, 120, 615, 615));
  Control company = make("Label3", Kind::Label, 3990, 120, 4005, 330, {}, 12);
  company.foreColour = kDarkBlue;
  f.controls.push_back(company);
  Control version = make("Label4", Kind::Label, 3990, 480, 1335, 330, {}, 12);
  version.backColour = kVersionBack;
  f.controls.push_back(version);
  f.controls.push_back(make("Label8", Kind::Label, 5400, 540, 1095, 255, {}, 8.25));
  f.controls.push_back(make("Label2", Kind::Label, 6600, 540, 1395, 255, "ミナヅ"));
  Control end = make("BEnd", Kind::CommandButton, 8160, 120, 1095, 615, "終了 ESC");
  end.tabIndex = 0;
  f.controls.push_back(end);
  // addGroupFrames adds the frames and places one button per slot through slotButton.
  addGroupFrames(f, kFrames, slotButton);
  Control status = make("StatusBar1", Kind::StatusBar, 0, 6270, 9465, 330);
  // Seven panels: the first five take these mode captions and the last two start blank.
  status.items = QStringList{"かな", "CAPS", "NUM", "INS", "SCRL", "", ""};
  f.controls.push_back(status);
  return f;
}

QStringList mainMenuScaledControls() {
  // Exactly 46 names: the frames each followed by their twelve buttons, then the end button and
  // the top labels and picture.
  return {"Frame1", "h0111",  "h0112",  "h0125",  "h0115",  "h0126",   "h0116", "h0121",
          "h0122",  "h0123",  "h0124",  "h0113",  "h0114",  "Frame2",  "h0221", "h0211",
          "h0222",  "h0212",  "h0223",  "h0213",  "h0224",  "h0214",   "h0225", "h0215",
          "h0216",  "h0226",  "Frame3", "h0321",  "h0312",  "h0322",   "h0313", "h0323",
          "h0311",  "h0314",  "h0324",  "h0326",  "h0315",  "h0325",   "h0316", "BEnd",
          "Label8", "Label2", "Label3", "Label4", "Label1", "Picture1"};
}

}  // namespace shell
