/*
 * Builds the shared window of a settings screen around a form and its SettingsModel. The
 * constructor applies the design (hidden and disabled controls, tips, the framed title) and each
 * key row's box format. It also sets up the frame with its print and save keys and binds the
 * colour buttons. The model is loaded at the form's first activation, not at construction, and a
 * failed load ends the screen. A save pulls every box into the model, saves, refreshes, and sends
 * the focus to a refused check's box.
 */
#include "settings/settingswindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <variant>

#include "common/dbconn.h"
#include "common/frame.h"
#include "common/frame_print.h"
#include "common/geometry.h"
#include "common/settingcatalogue.h"
#include "common/textentry.h"
#include "platform/colourdialog.h"
#include "platform/colours.h"
#include "platform/forms_events.h"
#include "platform/forms_textbox.h"
#include "platform/keys.h"
#include "platform/msgbox.h"

namespace settings {
namespace {

using platform::forms::Form;

// Three key codes past F1; the frame's own-key hook compares with it.
constexpr int kF4 = platform::vk::F1 + 3;

Qt::Alignment alignmentOf(Align align) {
  switch (align) {
    // Every alignment is centred vertically; Left falls through to the default below.
    case Align::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// A row whose every key holds a number or a colour.
bool holdsNumbers(const KeyRow& row) {
  // The generic lambda lets std::visit look up the catalogue entry for either kind of key.
  const auto number = [](const auto& key) { return common::holdsNumber(common::setting(key).kind); };
  // A row without keys counts as not numeric, since all_of over an empty range would give true.
  return !row.keys.empty() && std::all_of(row.keys.begin(), row.keys.end(), [&](const StoreKey& key) {
    return std::visit(number, key);
  });
}

void applyFormat(QWidget* w, const KeyRow& row) {
  const BoxFormat& format = row.format;
  auto* edit = qobject_cast<QLineEdit*>(w);
  auto* combo = qobject_cast<QComboBox*>(w);
  // An editable combo box is formatted through its line edit; a non-editable one has none, and the
  // function returns.
  if (combo) edit = combo->lineEdit();
  if (!edit) return;
  edit->setAlignment(alignmentOf(format.align));
  auto* box = platform::forms::textBoxOf(w);
  // A form text box applies the limit itself, 0 included; a plain QLineEdit gets setMaxLength only
  // for a positive limit.
  if (box) box->setTypingLimit(format.maxLength);
  else if (format.maxLength > 0) edit->setMaxLength(format.maxLength);
  // Only Off changes the hints here; Any and Hiragana leave the edit as it is.
  if (format.input == InputMode::Off) edit->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
  // The text box of a number or a colour takes digits (a combo box's items
  // may hold full-width digits of their own).
  if (box && !combo && holdsNumbers(row)) common::takeDigits(box);
}

// Width, height and gap of each bottom button, shared by settingsButtons and settingsButtonsWidth.
constexpr int kButtonWidth = 900, kButtonHeight = 765, kButtonGap = 45;

}  // namespace

// Buttons run left to right, each 945 past the previous: with firstLeft 100 they start at 100,
// 1045, 1990 and 2935.
std::vector<platform::forms::Control> settingsButtons(int firstLeft, int top) {
  const std::pair<const char*, const char*> buttons[] = {
      {"ヘルプ", "ヘルプ F1"}, {"PrintB", "印刷 F4"}, {"WriB", "保存 F12"}, {"EndB", "終了 ESC"}};
  std::vector<platform::forms::Control> rows;
  int left = firstLeft;
  for (const auto& [name, caption] : buttons) {
    rows.push_back(platform::forms::control(QString::fromUtf8(name), platform::forms::Kind::CommandButton, left, top,
                                            kButtonWidth, kButtonHeight, QString::fromUtf8(caption)));
    left += kButtonWidth + kButtonGap;
  }
  return rows;
}

// 4 × 900 + 3 × 45 = 3735, the span from the first button's left edge to the last one's right
// edge.
int settingsButtonsWidth() { return 4 * kButtonWidth + 3 * kButtonGap; }

platform::forms::Control settingsTitle(const QString& text, int left, int top) {
  platform::forms::Control title =
      platform::forms::control(QStringLiteral("Label1"), platform::forms::Kind::Label, left, top, 3015, 400, text);
  title.font = QStringLiteral("ＭＳ 明朝");
  title.fontSize = 18;
  title.backColour = platform::toolTipBgr();
  return title;
}

// The binding gets the form and the model before they move into the members; moving a unique_ptr
// keeps the object, so those references stay valid.
SettingsWindow::SettingsWindow(std::unique_ptr<Form> form, std::unique_ptr<SettingsModel> model, WindowDesign design)
    : common::BoxBinding(*form, *model, {}),
      form_(std::move(form)),
      model_(std::move(model)),
      design_(std::move(design)),
      print_([](QWidget& w) { common::formPrint(w); }),
      colourDialog_([](const QColor& start) { return platform::chooseColour(start); }) {
  // Only the title, system menu and close hints are set, so the window has no minimise or maximise
  // button.
  form_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
  for (const QString& hidden : design_.designHidden) {
    // Hiding in the model too lets refreshed() keep these controls hidden until the model shows
    // them.
    model_->setVisible(hidden, false);
    if (QWidget* w = form_->control(hidden)) w->hide();
  }
  for (const QString& name : design_.designDisabled)
    if (QWidget* w = form_->control(name)) w->setEnabled(false);
  for (const auto& [name, tip] : design_.toolTips)
    if (QWidget* w = form_->control(name)) w->setToolTip(tip);
  if (auto* title = form_->control<QLabel>(QStringLiteral("Label1"))) {
    title->setAlignment(Qt::AlignCenter);
    title->setFrameStyle(QFrame::Box | QFrame::Plain);
  }
  applyFormats();

  frame_ = new common::Frame(*form_, design_.programKey, common::menuScreenOpening({.env = false}));
  frame_->setOwnKeys([this](int code) {
    // F4 and F12 belong to the window; returning false leaves any other code to the frame.
    if (code == kF4) PrintB_Click();
    else if (code == platform::vk::F12) WriB_Click();
    else return false;
    return true;
  });
  frame_->setEndButton(form_->control<QAbstractButton>("EndB"));
  frame_->setHelpButton(form_->control<QAbstractButton>("ヘルプ"));
  platform::forms::bindHandler(form_->control<QAbstractButton>("PrintB"), &QAbstractButton::clicked, this,
                               "PrintB_Click", [this] { PrintB_Click(); });
  platform::forms::bindHandler(form_->control<QAbstractButton>("WriB"), &QAbstractButton::clicked, this,
                               "WriB_Click", [this] { WriB_Click(); });
  waitWithButton(form_->control("WriB"), common::KeyWork::Save);
  for (const auto& [button, box] : design_.colourButtons) {
    // The name is copied so that each handler keeps its own button's name.
    const QString name = button;
    platform::forms::bindHandler(form_->control<QAbstractButton>(button), &QAbstractButton::clicked, this,
                                 name + "_Click", [this, name] { pickColour(name); });
  }
  // Activation fires on every return to the window; Form_Activate loads only the first time.
  connect(form_.get(), &Form::activated, this, &SettingsWindow::Form_Activate);
}

// The binding is a child of the form it binds: leave it before the form goes.
SettingsWindow::~SettingsWindow() { setParent(nullptr); }

void SettingsWindow::applyFormats() {
  for (const KeyRow& row : model_->keys().rows)
    if (QWidget* w = form_->control(row.box)) applyFormat(w, row);
}

// Returns the spec's controls that the design does not hide, the ones with a font first, and sets
// `withFont` to their count; widgets and spec rows pair by index up to the shorter list.
std::vector<QWidget*> SettingsWindow::snapshotControls(size_t& withFont) const {
  std::vector<QWidget*> fonts, others;
  const auto& rows = form_->spec().controls;
  const auto& widgets = form_->controls();
  for (size_t i = 0; i < widgets.size() && i < rows.size(); ++i) {
    if (design_.designHidden.contains(rows[i].name)) continue;
    (Form::hasFont(rows[i].kind) ? fonts : others).push_back(widgets[i]);
  }
  withFont = fonts.size();
  fonts.insert(fonts.end(), others.begin(), others.end());
  return fonts;
}

bool SettingsWindow::load() {
  // If the frame does not start, the geometry is left untouched and the caller gets false.
  if (!frame_->start()) return false;
  if (common::Geometry* g = frame_->geometry()) {
    size_t withFont = 0;
    std::vector<QWidget*> controls = snapshotControls(withFont);
    g->setControls(std::move(controls), withFont);
  }
  frame_->finishLoad();
  return true;
}

void SettingsWindow::show() { form_->show(); }

void SettingsWindow::Form_Activate() {
  // Only the first activation loads, so edits survive switching away and back.
  if (loaded_) return;
  loaded_ = true;
  // Settings the screen could not read are not shown empty for a save to
  // store: the screen ends, as its start does when the database cannot be
  // opened, and the clerk opens it again once the other program is done.
  if (!model_->load()) {
    frame_->unloadMe();
    return;
  }
  // Refresh first, so the boxes show the loaded values before firstShown runs.
  refresh();
  firstShown();
}

void SettingsWindow::refreshed() {
  // Only the design's hidden controls are touched here.
  for (const QString& hidden : design_.designHidden)
    if (QWidget* w = form_->control(hidden)) w->setVisible(model_->visible(hidden));
}

void SettingsWindow::PrintB_Click() { print_(*form_); }

void SettingsWindow::WriB_Click() {
  leaveThen(common::KeyWork::Save, [this] {
    // Every box is copied into the model first, so the checks and save rules see what was typed.
    pullAll();
    const SaveResult result = model_->save();
    // Refresh runs even when the save was refused or failed.
    refresh();
    if (result.refusedBox.isEmpty()) return;
    // The box's page is brought forward before the focus goes to it.
    bringForward(result.refusedBox);
    focus(result.refusedBox);
  });
}

void SettingsWindow::pickColour(const QString& button) {
  for (const auto& [b, box] : design_.colourButtons) {
    if (b != button) continue;
    // The dialog opens at the last colour picked in this window, not at the box's colour; a cancel
    // changes nothing. A button not in the design does nothing at all.
    const std::optional<QColor> chosen = colourDialog_(lastColour_);
    if (!chosen) return;
    lastColour_ = *chosen;
    // The paired box gets the colour as bgrText text; the refresh shows it.
    model_->setText(box, platform::bgrText(*chosen));
    refresh();
    return;
  }
}

}  // namespace settings
