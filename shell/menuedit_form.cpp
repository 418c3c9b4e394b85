/*
 * Builds the menu-registration window, which has one text box per menu slot, a group choice, and
 * the paint, save, help and end buttons. Each edit of a box is passed straight to the model as
 * that slot's caption. The paint button or F2 opens the colour dialog for the checked group, and
 * the save button or F12 saves the model. load() runs the start checks, gives the geometry its
 * controls in a fixed order, and then fills the boxes and their colours through menuGetp() before
 * the window first shows.
 */
#include "shell/menuedit_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/application.h"
#include "common/frame.h"
#include "common/geometry.h"
#include "platform/clock.h"
#include "platform/colourdialog.h"
#include "platform/colours.h"
#include "platform/forms.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "shell/menugroups.h"

namespace shell {
namespace {

using namespace platform::forms;

constexpr GroupFrames kFrames{.left = {120, 3637, 7155}, .top = 1395, .width = 3375, .height = 3810};
constexpr int kBoxLeft[] = {120, 1740};
// A box top is 300 + (row − 1) × 570. For example, row 6 gives 3150, and with height 390 it ends
// at 3540, inside the 3810-high frame.
constexpr int kBoxTop = 300, kBoxStep = 570, kBoxWidth = 1515, kBoxHeight = 390;

const QString kTitle = QStringLiteral("メニュー登録");
constexpr int kF2 = 113;  // the colour key

// The box is named by the slot key, so box(key) finds it by that key.
Control slotBox(const MenuSlot& slot) {
  Control box = control(slot.key, Kind::TextBox, kBoxLeft[slot.column - 1], kBoxTop + (slot.row - 1) * kBoxStep,
                        kBoxWidth, kBoxHeight);
  box.font = QStringLiteral("ＭＳ Ｐゴシック");
  box.fontSize = 11.25;
  return box;
}

FormSpec menuEditSpec() {
  FormSpec f;
  f.name = "menuedit";
  f.caption = kTitle;
  f.width = 10650;
  f.height = 5325;
  Control title = control("Label1", Kind::Label, 120, 120, 3855, 735, "メニュー登録処理");
  title.font = QStringLiteral("ＭＳ 明朝");
  title.fontSize = 20.25;
  title.backColour = platform::toolTipBgr();
  f.controls.push_back(title);
  f.controls.push_back(control("Frame4", Kind::Frame, 4095, 60, 2775, 1215, "色指定"));
  // One option per group inside Frame4, stacked 300 apart.
  for (int g = 1; g <= kGroupCount; ++g) {
    Control option = control(QStringLiteral("Option%1").arg(g), Kind::OptionButton, 120,
                          240 + (g - 1) * 300, 2535, 285, groupTitle(g));
    option.parent = "Frame4";
    f.controls.push_back(option);
  }
  const std::pair<const char*, const char*> buttons[] = {
      {"ヘルプ", "ヘルプ F1"}, {"BPrin", "ﾍﾟｲﾝﾄ F2"}, {"Bpre", "保存 F12"}, {"Bend", "終了ESC"}};
  int left = 7020;
  // The buttons sit 900 apart from 7020: 7020, 7920, 8820 and 9720. The last one ends at 10575,
  // inside the 10650-wide form.
  for (const auto& [name, caption] : buttons) {
    f.controls.push_back(control(QString::fromUtf8(name), Kind::CommandButton, left, 120, 855, 735,
                              QString::fromUtf8(caption)));
    left += 900;
  }
  addGroupFrames(f, kFrames, slotBox);
  return f;
}

// The boxes of a group in the order the geometry lists them: slots 11-14,
// 21-24, 15, 16, 25, 26.
std::vector<const MenuSlot*> snapshotOrder(int group) {
  std::vector<const MenuSlot*> out;
  const auto inGroup = groupSlots(group);
  // The index list assumes groupSlots() returns at least twelve slots per group.
  for (int i : {0, 1, 2, 3, 6, 7, 8, 9, 4, 5, 10, 11}) out.push_back(inGroup[size_t(i)]);
  return out;
}

QColor colourDialog(const QColor& start) {
  // An invalid start colour opens the dialog on white. A cancelled dialog yields an invalid
  // colour, which chooseColour() treats as no choice.
  return platform::chooseColour(start.isValid() ? start : QColor(Qt::white), kTitle).value_or(QColor());
}

}  // namespace

MenuEditForm::MenuEditForm()
    : form_(std::make_unique<Form>(menuEditSpec())), picker_(colourDialog) {
  frame_ = new common::Frame(*form_, kMenuEditProgramKey, common::menuScreenVariant());
  if (auto* title = form_->control<QLabel>("Label1")) {
    title->setAlignment(Qt::AlignCenter);
    title->setFrameShape(QFrame::Box);
  }
  // Option1 starts checked, so the first colour choice applies to group 1.
  form_->control<QRadioButton>("Option1")->setChecked(true);
  for (const MenuSlot& slot : menuSlots()) {
    QLineEdit* edit = box(slot.key);
    edit->setAlignment(Qt::AlignCenter);
    // setText() in menuGetp() also fires textChanged when the text changes, so loaded captions
    // pass through setCaption() too.
    connect(edit, &QLineEdit::textChanged, this,
            [this, key = slot.key](const QString& text) { model_.setCaption(key, text); });
  }
  frame_->setEndButton(form_->control<QAbstractButton>("Bend"));
  frame_->setHelpButton(form_->control<QAbstractButton>("ヘルプ"));
  connect(form_->control<QAbstractButton>("BPrin"), &QAbstractButton::clicked, this,
          &MenuEditForm::chooseColour);
  connect(form_->control<QAbstractButton>("Bpre"), &QAbstractButton::clicked, this,
          &MenuEditForm::save);
  // Only F2 and F12 are claimed; every other key returns false and passes on.
  frame_->setOwnKeys([this](int code) {
    if (code == kF2)
      chooseColour();
    else if (code == platform::vk::F12)
      save();
    else
      return false;
    return true;
  });
}

MenuEditForm::~MenuEditForm() = default;

QLineEdit* MenuEditForm::box(const QString& key) const { return form_->control<QLineEdit>(key); }

bool MenuEditForm::load() {
  platform::setApplicationTitle(kTitle);
  if (!frame_->start()) return false;
  std::vector<QWidget*> scaled;
  // The order of this list is the order the geometry expects, so it must not be rearranged.
  for (const char* name :
       {"ヘルプ", "Bpre", "Bend", "BPrin", "Frame4", "Option3", "Option2", "Option1"})
    scaled.push_back(form_->control(QString::fromUtf8(name)));
  // Groups are added from 3 down to 1, each frame followed by its boxes in snapshotOrder.
  for (int g = kGroupCount; g >= 1; --g) {
    scaled.push_back(form_->control(QStringLiteral("Frame%1").arg(g)));
    for (const MenuSlot* slot : snapshotOrder(g)) scaled.push_back(box(slot->key));
  }
  scaled.push_back(form_->control("Label1"));
  frame_->geometry()->setControls(scaled, scaled.size());
  frame_->finishLoad();
  // The values are on screen before the window first shows.
  menuGetp();
  return true;
}

void MenuEditForm::show() {
  const QSize screen = platform::screenSize();
  form_->move((screen.width() - form_->width()) / 2, (screen.height() - form_->height()) / 2);
  form_->show();
}

void MenuEditForm::menuGetp() {
  model_.load();
  // The model is loaded first, so each box shows the stored caption for its key.
  for (const MenuSlot& slot : menuSlots()) box(slot.key)->setText(model_.caption(slot.key));
  colorSetp();
}

void MenuEditForm::colorSetp() {
  for (const MenuSlot& slot : menuSlots()) {
    const QColor colour = model_.boxColour(slot.key);
    // A slot with no valid colour keeps whatever palette its box already has.
    if (!colour.isValid()) continue;
    QLineEdit* edit = box(slot.key);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, colour);
    edit->setPalette(p);
  }
}

int MenuEditForm::chosenGroup() const {
  if (form_->control<QRadioButton>("Option1")->isChecked()) return 1;
  if (form_->control<QRadioButton>("Option2")->isChecked()) return 2;
  // Group 3 is the fallback whenever neither of the first two options is checked.
  return 3;
}

void MenuEditForm::chooseColour() {
  const int group = chosenGroup();
  const QColor chosen = picker_(model_.dialogStart(group));
  // Nothing changes when no colour was chosen; otherwise the model takes it and every box is
  // recoloured.
  if (!chosen.isValid()) return;
  model_.chooseColour(group, chosen);
  colorSetp();
}

// Saving is left entirely to the model.
void MenuEditForm::save() { model_.save(); }

int runMenuEdit(int argc, char** argv) {
  // Runs under the registration title through the common window-program runner.
  return common::runWindowProgram(argc, argv, kTitle, [] { return std::make_unique<MenuEditForm>(); });
}

}  // namespace shell
