/*
 * Lays out the buyback entry window and drives it. spec() describes every control, its typing
 * limit and its tab order. create() builds the form, the BuyBackScreen model over the main
 * database and a sheet output, and the constructor ties them together through BoxBinding, styles
 * the amount boxes and the two clickable labels, and wires buttons and function keys through
 * common::Frame. Print, load and save run through leaveThen, so the box being edited is left
 * first. Every action then calls the model and refresh(), after which refreshed() repaints the
 * title and the visibility of BDel from the model.
 */
#include "documents/buybackwindow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "common/amountbox.h"
#include "common/application.h"
#include "common/dbconn.h"
#include "common/frame.h"
#include "common/geometry.h"
#include "documents/lookup_view.h"
#include "platform/colours.h"
#include "platform/forms_label.h"
#include "platform/forms_pickwindow.h"
#include "platform/keys.h"
#include "platform/msgbox.h"

namespace documents {
namespace {

using namespace platform::forms;

// The same key goes to common::Frame and to runWindowProgram.
const QString kProgramKey = QStringLiteral("buyback");
constexpr qint64 kLightYellow = 0x80FFFF;  // RGB(255, 255, 128) as BGR
// Each entry row is placed kRow below the previous one, inside its frame.
constexpr int kRow = 330;                  // pitch of the entry rows
constexpr int kBoxHeight = 300;

// Shift-JIS typing limits of the boxes.
Control entry(const QString& name, int left, int top, int width, int maxLength, const QString& parent, int tab) {
  Control c = control(name, Kind::TextBox, left, top, width, kBoxHeight, QString(), parent, tab);
  c.maxLength = maxLength;
  return c;
}
Control caption(const QString& name, int left, int top, int width, const QString& text, const QString& parent) {
  // The caption is 240 high and moved down 45 relative to the row top of its 300-high box.
  return control(name, Kind::Label, left, top + 45, width, 240, text, parent);
}
// A label that takes over data when clicked.
Control clickable(const QString& name, int left, int top, int width, const QString& text, const QString& parent) {
  // Bold, light yellow and as tall as a box, which sets it apart from the plain captions around
  // it.
  Control c = control(name, Kind::Label, left, top, width, kBoxHeight, text, parent);
  c.bold = true;
  c.backColour = kLightYellow;
  return c;
}
Control button(const QString& name, int index, const QString& text, int tab) {
  // Button i sits at 4380 + i*990. The sixth (i = 5) ends at 9330 + 930 = 10260, inside the form
  // width of 10365.
  return control(name, Kind::CommandButton, 4380 + index * 990, 120, 930, 660, text, QString(), tab);
}
Control check(const QString& name, int left, int top, int width, const QString& text, const QString& parent) {
  return control(name, Kind::CheckBox, left, top, width, 270, text, parent);
}

QString text1(int i) { return member("Text1", i); }
QString text3(int i) { return member("Text3", i); }

}  // namespace

FormSpec BuyBackWindow::spec() {
  FormSpec s;
  s.name = QStringLiteral("buyback");
  s.caption = QStringLiteral("車両買取契約書");
  s.width = 10365;
  s.height = 6630;
  Control title = withFont(control("Label1", Kind::Label, 120, 90, 2700, 540, QStringLiteral("買取契約書")),
                           QStringLiteral("ＭＳ Ｐ明朝"), 20.25);
  title.bold = true;
  Control number = control("Label29", Kind::Label, 120, 700, 1200, 300);
  number.fontSize = 12;
  // Tab runs the boxes in the order of Down and Enter (1 to 20: seller, owner
  // on the certificate, vehicle), then the date (30), the remarks (39) and
  // the buttons (40 on).
  s.controls = {title, number, control("DTPicker1", Kind::DateBox, 1440, 690, 1560, 330, QString(), QString(), 30)};
  // The buttons take tab stops 40 to 45, after the remarks (39).
  int tab = 40;
  const char* buttons[][2] = {{"ヘルプ", "ヘルプ F1"}, {"BMed", "修正 F3"}, {"BPrint", "印 刷 F4"},
                              {"BDel", "削 除 F9"},   {"Bpre", "保存 F12"}, {"BEnd", "終了ESC"}};
  for (int i = 0; i < 6; ++i) s.controls.push_back(button(buttons[i][0], i, buttons[i][1], tab++));

  // Left column: the seller, the owner on the certificate, the condition.
  const QString seller = QStringLiteral("Frame1");
  s.controls.push_back(control(seller, Kind::Frame, 120, 1080, 4860, 2150, QStringLiteral("売主情報")));
  s.controls.push_back(clickable("Label8", 120, 270, 1080, "得意先名", seller));
  // The seller boxes Text3(2) to Text3(7) take tab stops 1 to 6, and the owner boxes take 7 and 8.
  s.controls.push_back(entry(text3(2), 1260, 270, 3450, 20, seller, 1));
  s.controls.push_back(caption("Label9", 120, 270 + kRow, 1080, "郵便番号", seller));
  s.controls.push_back(entry(text3(3), 1260, 270 + kRow, 1200, 8, seller, 2));
  s.controls.push_back(caption("Label10", 120, 270 + 2 * kRow, 1080, "住　　所", seller));
  s.controls.push_back(entry(text3(4), 1260, 270 + 2 * kRow, 3450, 20, seller, 3));
  s.controls.push_back(caption("Label11", 120, 270 + 3 * kRow, 1080, "ＴＥＬ 自宅", seller));
  s.controls.push_back(entry(text3(5), 1260, 270 + 3 * kRow, 1530, 20, seller, 4));
  s.controls.push_back(caption("Label12", 2850, 270 + 3 * kRow, 420, "携帯", seller));
  s.controls.push_back(entry(text3(6), 3300, 270 + 3 * kRow, 1410, 20, seller, 5));
  s.controls.push_back(caption("Label13", 120, 270 + 4 * kRow, 1080, "免許証番号", seller));
  s.controls.push_back(entry(text3(7), 1260, 270 + 4 * kRow, 3450, 20, seller, 6));

  const QString owner = QStringLiteral("Frame2");
  s.controls.push_back(control(owner, Kind::Frame, 120, 3300, 4860, 720,
                               QStringLiteral("車検証所有者名（売主と異なる場合）")));
  s.controls.push_back(caption("Label14", 120, 300, 450, "氏名", owner));
  s.controls.push_back(entry("Text4", 600, 300, 1470, 12, owner, 7));
  s.controls.push_back(caption("Label15", 2160, 300, 450, "住所", owner));
  s.controls.push_back(entry("Text5", 2640, 300, 2070, 30, owner, 8));

  const QString state = QStringLiteral("Frame3");
  s.controls.push_back(control(state, Kind::Frame, 120, 4080, 4860, 2040, QStringLiteral("車両状況")));
  const char* conditions[] = {"事故による修復歴 ", "冠水歴", "メーター戻し", "走行上不都合な箇所", "整備命令違反"};
  // Check21 to Check25 are built in the same order as the sheet's kConditions, which the fill
  // relies on.
  for (int i = 0; i < 5; ++i)
    s.controls.push_back(check(QString("Check2%1").arg(i + 1), 120, 270 + i * 340, 2100, conditions[i], state));
  // Tab 39 places the remarks after the date (30) and before the buttons.
  Control remarks = control("Text2", Kind::TextBox, 2280, 270, 2430, 1650, QString(), state, 39);
  remarks.multiLine = true;
  s.controls.push_back(remarks);

  // Right column: the vehicle with its amounts, the equipment.
  const QString car = QStringLiteral("Frame4");
  s.controls.push_back(control(car, Kind::Frame, 5100, 1080, 5145, 3960, QStringLiteral("車両情報")));
  const char* captions[] = {"", "仕　  様", "車両型式", "車台番号", "登録番号", "初年度", "走行距離",
                            "車両査定額", "車両残債留保額", "車両評価残金", "未経過精算金", "車両売買価格"};
  // The mileage is stored as shown, with its commas, in a column of ten
  // characters, and its box counts the number it reads: eight digits.
  const int limits[] = {20, 20, 20, 30, 20, 6, 8, 10, 20, 20, 20, 20};
  // Label3 stands where the caption of Text1(1) would be. That is why captions[0] is empty and the
  // loop adds captions only for i > 1.
  s.controls.push_back(clickable("Label3", 120, 270, 1380, "車  　名", car));
  int row = 0;
  // Lays out Text1(1) to Text1(12), with tab stop 8 + i giving 9 to 20. Trace: i = 1 to 6 take
  // rows 0 to 5; i = 6 does not advance the row, so i = 7 (mileage) shares row 5 to its right; i =
  // 8 to 12 take rows 6 to 10. Text1(12) therefore sits at 270 + 10*330 = 3570.
  for (int i = 1; i <= 12; ++i) {
    const int top = 270 + row * kRow;
    if (i == 7) {  // beside the first registration
      s.controls.push_back(caption("Label22", 2640, top, 900, captions[6], car));
      s.controls.push_back(entry(text1(7), 3540, top, 1440, limits[6], car, 8 + i));
    } else {
      if (i > 1) s.controls.push_back(caption(QString("Label%1").arg(14 + i), 120, top, 1380, captions[i - 1], car));
      // First year (6) gets 960, the five amounts (8 to 12) get 1920, and the rest get 3300.
      const int width = i == 6 ? 960 : i >= 8 ? 1920 : 3300;
      s.controls.push_back(entry(text1(i), 1620, top, width, limits[i - 1], car, 8 + i));
    }
    if (i != 6) ++row;
  }
  const QString equipment = QStringLiteral("Frame5");
  s.controls.push_back(control(equipment, Kind::Frame, 5100, 5100, 5145, 1020, QStringLiteral("装備品")));
  const char* items[] = {"ＰＳ", "ＰＷ", "ＡＷ", "ＳＲ", "ＳＴ", "カワ", "ＡＢ", "ＴＶ", "ナビ", "Ｒスポ"};
  // Check2 to Check11 form two rows of five at a pitch of 990. For example, i = 7 (Check9) goes to
  // column 2 of row 1. The sheet prints them as CheckBox1 to CheckBox10.
  for (int i = 0; i < 10; ++i)
    s.controls.push_back(check(QString("Check%1").arg(i + 2), 150 + (i % 5) * 990, 270 + (i / 5) * 360, 960, items[i],
                               equipment));
  Control bar = control("StatusBar1", Kind::StatusBar, 0, 6270, 10365, 360);
  bar.items = {"CAPS", "NUM", "INS", "SCRL"};
  s.controls.push_back(bar);
  return s;
}

std::unique_ptr<BuyBackWindow> BuyBackWindow::create(std::unique_ptr<platform::report::SheetOutput> output) {
  auto form = std::make_unique<Form>(spec());
  // Without a given output, the sheet goes to a desktop output owned through the form.
  if (!output) output = std::make_unique<platform::report::DesktopSheetOutput>(form.get());
  auto model = std::make_unique<BuyBackScreen>(common::MainDb());
  return std::unique_ptr<BuyBackWindow>(new BuyBackWindow(std::move(form), std::move(model), std::move(output)));
}

// Label29 is the one name passed to BoxBinding beside the form and the model.
BuyBackWindow::BuyBackWindow(std::unique_ptr<Form> form, std::unique_ptr<BuyBackScreen> model,
                             std::unique_ptr<platform::report::SheetOutput> output)
    : common::BoxBinding(*form, *model, {QStringLiteral("Label29")}),
      form_(std::move(form)),
      model_(std::move(model)),
      output_(std::move(output)),
      lookup_([] { showLookup(buyBackLookup()); }) {
  // Focus moves the model asks for, such as after a cut box on save, go to the binding's focus().
  model_->setFocusRequest([this](const QString& box) { focus(box); });
  // Every amount box is right-aligned and counted as an amount.
  for (const QString& box : BuyBackScreen::amountBoxes()) {
    form_->control<QLineEdit>(box)->setAlignment(Qt::AlignRight);
    common::countAsAmount(form_->control(box));
  }
  // The computed amounts in the tool-tip colour; they stay open to typing.
  for (int i : {10, 12}) {
    QWidget* w = form_->control(text1(i));
    QPalette p = w->palette();
    p.setColor(QPalette::Base, platform::toolTipColour());
    w->setPalette(p);
  }
  auto* title = form_->control<QLabel>("Label1");
  title->setAlignment(Qt::AlignCenter);
  form_->control<QLabel>("Label29")->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (const char* name : {"Label8", "Label3"}) {
    auto* label = form_->control<QLabel>(name);
    label->setAlignment(Qt::AlignCenter);
    QPalette p = label->palette();
    // The label text takes the palette's Highlight colour, and a pointing cursor marks the label
    // as clickable.
    p.setColor(QPalette::WindowText, p.color(QPalette::Active, QPalette::Highlight));
    label->setPalette(p);
    label->setCursor(Qt::PointingHandCursor);
  }
  // Only a release of the left button takes over data; other buttons do nothing.
  onMouse(form_->control("Label8"), QEvent::MouseButtonRelease, [this](QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Label8_Click();
  });
  onMouse(form_->control("Label3"), QEvent::MouseButtonRelease, [this](QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Label3_Click();
  });

  frame_ = new common::Frame(*form_, kProgramKey, common::menuScreenOpening({.link = true}));
  // Keys the frame passes to functionKey are handled here whenever it returns true.
  frame_->setOwnKeys([this](int code) { return functionKey(code); });
  frame_->setEndButton(form_->control<QAbstractButton>("BEnd"));
  frame_->setHelpButton(form_->control<QAbstractButton>("ヘルプ"));
  const struct {
    const char* name;
    common::KeyWork kind;
    void (BuyBackWindow::*click)();
  } clicks[] = {{"BMed", common::KeyWork::Load, &BuyBackWindow::BMed_Click},
                {"BPrint", common::KeyWork::Print, &BuyBackWindow::BPrint_Click},
                {"BDel", common::KeyWork::Delete, &BuyBackWindow::BDel_Click},
                {"Bpre", common::KeyWork::Save, &BuyBackWindow::Bpre_Click}};
  // Each button runs its handler on click and is registered with waitWithButton under its kind.
  for (const auto& [name, kind, click] : clicks) {
    auto* button = form_->control<QAbstractButton>(name);
    connect(button, &QAbstractButton::clicked, this, click);
    waitWithButton(button, kind);
  }
  // On each activation, the saved geometry, if there is any, restores the top.
  connect(form_.get(), &Form::activated, this, [this] {
    if (frame_->geometry()) frame_->geometry()->restoreTop();
  });
}

// The binding is a child of the form it binds: leave it before the form goes.
BuyBackWindow::~BuyBackWindow() { setParent(nullptr); }

// If the frame does not start, the load stops and returns false with no contract opened. Otherwise
// the model starts a new contract and the form shows it before finishLoad.
bool BuyBackWindow::load() {
  if (!frame_->start()) return false;
  model_->Kaitori_New_p();
  refresh();
  frame_->finishLoad();
  return true;
}

void BuyBackWindow::show() { form_->show(); }

// F1 + 2, F1 + 3 and F1 + 8 are F3, F4 and F9, matching the button captions. Any other code
// returns false and is not handled here.
bool BuyBackWindow::functionKey(int code) {
  switch (code) {
    case platform::vk::F1 + 2: BMed_Click(); return true;
    case platform::vk::F1 + 3: BPrint_Click(); return true;
    case platform::vk::F1 + 8: BDel_Click(); return true;
    case platform::vk::F12: Bpre_Click(); return true;
    default: return false;
  }
}

void BuyBackWindow::refreshed() {
  // The design's title colour paints Label1 in the tool-tip colour; any other value is converted
  // from BGR.
  const qint64 colour = model_->titleColour();
  platform::forms::fillLabel(form_->control("Label1"), colour == common::BoxModelBase::kDesignTitleColour
                                                           ? platform::toolTipColour()
                                                           : platform::colourFromBgr(colour));
  form_->control("BDel")->setVisible(model_->visible("BDel"));
}

void BuyBackWindow::BMed_Click() {
  leaveThen(common::KeyWork::Load, [this] { model_->loadPicked(lookup_); });
  refresh();
}

// What is printed carries what leaving the box being edited makes of it.
void BuyBackWindow::BPrint_Click() {
  leaveThen(common::KeyWork::Print, [this] { sheet_.show(*model_, *output_); });
}

void BuyBackWindow::BDel_Click() {
  // F9 reaches this even while BDel is hidden, so the model's visibility is checked again here.
  if (!model_->visible("BDel")) return;
  model_->remove();
  refresh();
}

void BuyBackWindow::Bpre_Click() {
  // refresh() runs whether the save went through or stopped on a cut box, so the form shows the
  // model's boxes either way.
  leaveThen(common::KeyWork::Save, [this] { model_->saveContract(); });
  refresh();
}

void BuyBackWindow::Label8_Click() {
  // The model gets the typed boxes before the take-over fills the seller's or the vehicle's boxes.
  pullAll();
  model_->takeOverCustomer(lookup_);
  refresh();
}

void BuyBackWindow::Label3_Click() {
  pullAll();
  model_->takeOverVehicle(lookup_);
  refresh();
}

int buyBackMain(int argc, char** argv) {
  // The factory lambda lets runWindowProgram create the window with the default output.
  return common::runWindowProgram(argc, argv, kProgramKey, [] { return BuyBackWindow::create(); });
}

}  // namespace documents
