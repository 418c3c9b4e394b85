/*
 * Builds the initial settings window. designControls lays out its controls, keyRows binds them to
 * INI and registry keys, and initSettingsModel adds the password checks and writing. The window
 * wires the Qt signals. One PasswordEntry is shared by the password load rule, the box's
 * textEdited handler and both checks. The change check leaves its PasswordSave in a shared
 * optional, and alsoWrite writes it during the save. The link combo and the double-click path
 * frames have their own handlers.
 */
#include "settings/initsettings.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "common/application.h"
#include "common/ini.h"
#include "common/procerror.h"
#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/forms_events.h"
#include "platform/msgbox.h"
#include "settings/designrows.h"
#include "settings/initrules.h"

namespace settings {
namespace {

using namespace platform::forms;
using common::IniKey;
using common::RegKey;

const QString kProgramKey = QStringLiteral("initsettings");
constexpr int kWidth = 10200, kHeight = 6660;
constexpr int kFrameHeight = 660, kBoxTop = 270, kLeftWidth = 4800, kRightLeft = 5040, kRightWidth = 5040;

// The frames of the paths a double-click shows whole, with their boxes.
const std::pair<const char*, const char*> kPathFrames[] = {
    {"Frame5", "Text11"}, {"Frame7", "Text13"}, {"Frame13", "Text2"}};

// One framed box: the frame captioned with the field's name.
Control& framedBox(DesignRows& c, const QString& frame, const QString& caption, const QString& box, int left, int top,
                   int width) {
  // Boxes sit 270 into a 660-high frame, inset by 120 on each side, so they are width - 240 wide.
  c.frame(frame, caption, left, top, width, kFrameHeight, QString());
  return c.box(box, 120, kBoxTop, width - 240, frame);
}

// A box that shows a stored path only.
void framedPath(DesignRows& c, const QString& frame, const QString& caption, const QString& box, int left, int top,
                int width) {
  framedBox(c, frame, caption, box, left, top, width).backColour = platform::toolTipBgr();
}

std::vector<Control> designControls() {
  DesignRows c;
  c.add(settingsTitle(QStringLiteral("初期設定処理"), 120, 240));
  // The buttons are right-aligned, 120 from the window's right edge.
  for (Control& b : settingsButtons(kWidth - settingsButtonsWidth() - 120, 60)) c.add(std::move(b));
  framedBox(c, "Frame1", "パスワード", "Text1", 120, 840, 2300);
  c.frame("Frame2", "消費税率", 2520, 840, 2400, kFrameHeight, QString());
  Control& tax = c.label("Label3", QString(), 120, kBoxTop, 2160, "Frame2");
  tax.backColour = platform::toolTipBgr();
  framedBox(c, "Frame3", "使用会社名", "Text12", 120, 1560, kLeftWidth);
  framedBox(c, "Frame4", "拠点名", "Text19", 120, 2280, kLeftWidth);
  framedBox(c, "Frame6", "使用者電話", "Text14", 120, 3000, kLeftWidth);
  framedBox(c, "Frame8", "振込先", "Text16", 120, 3720, kLeftWidth);
  c.frame("Frame9", "差出人名", kRightLeft, 840, kRightWidth, 2760, QString());
  const char* senders[] = {"Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text15"};
  // Sender lines are 345 apart, from 270 down to 2340. The last two start at 600 and are 4320
  // wide, not 4800.
  for (int i = 0; i < 7; ++i) {
    const bool indented = i >= 5;  // the last two lines: shorter and indented
    c.box(senders[i], indented ? 600 : 120, kBoxTop + i * 345, indented ? kRightWidth - 720 : kRightWidth - 240,
          "Frame9");
  }
  c.frame("Frame10", "画像使用する", 120, 4440, 2300, kFrameHeight, QString());
  c.check("Check5", "する", 120, kBoxTop, 900, "Frame10");
  c.check("Check6", "削除", 1140, kBoxTop, 900, "Frame10");
  c.frame("Frame15", "メカリオン参照", 2520, 4440, 2400, kFrameHeight, QString());
  Control& link = c.add(control("Combo1", Kind::ComboList, 120, 240, 2160, 330, QString(), "Frame15"));
  // The combo lists linkEntryTexts, so its entries are in LinkEntry order.
  link.items = linkEntryTexts();
  framedBox(c, "Frame11", "Pack回数", "Text10", kRightLeft, 3720, 1560);
  framedBox(c, "Frame12", "ﾊﾞｯｸ回数", "Text17", kRightLeft + 1680, 3720, 1560);
  c.frame("Frame14", "ﾊﾞｯｸ形態", kRightLeft + 3360, 3720, 1680, kFrameHeight, QString());
  c.check("Check1", "１日１回", 120, kBoxTop, 1440, "Frame14");
  framedPath(c, "Frame5", "バックアップ先", "Text11", kRightLeft, 4440, kRightWidth);
  // The two path frames span both columns: 5040 + 5040 - 120 = 9960 wide, ending at 10080 inside
  // the 10200-wide form.
  framedPath(c, "Frame7", "ﾌﾟﾛｸﾞﾗﾑ ﾊﾟｽ", "Text13", 120, 5160, kRightLeft + kRightWidth - 120);
  framedPath(c, "Frame13", "ﾃﾞｰﾀ ﾊﾟｽ", "Text2", 120, 5880, kRightLeft + kRightWidth - 120);
  return c.take();
}

LoadRule linkLoad() {
  return [](SettingsModel& model, const QString& box, const QStringList& stored) {
    // value(0) is Seibi and value(1) is SeibiVer. A missing value reads as empty and shows None.
    model.setText(box, linkEntryText(linkShown(stored.value(0), stored.value(1))));
  };
}

SaveRule linkSave() {
  return [](const SettingsModel& model, const QString& box) -> std::optional<QStringList> {
    const LinkValues values = linkStored(linkEntryOf(model.text(box)));
    // The combo text always saves as a pair: "True" with a version, or "False" and "0".
    return QStringList{values.seibi, values.seibiVer};
  };
}

SaveRule trimmed() {
  return [](const SettingsModel& model, const QString& box) -> std::optional<QStringList> {
    // Used only for the backup path, whose spaces at either end are removed before it is stored.
    return QStringList{model.text(box).trimmed()};
  };
}

std::vector<KeyRow> keyRows(const std::shared_ptr<PasswordEntry>& password) {
  const BoxFormat hiragana{.input = InputMode::Hiragana};
  const BoxFormat shownOnly{};
  std::vector<KeyRow> rows = {
      {.keys = {IniKey::System_Password},
       .box = "Text1",
       .load = [password](SettingsModel& model, const QString& box,
                          const QStringList& stored) {
         // The stored value goes only to PasswordEntry. The box shows the placeholder or nothing.
         password->load(stored.value(0));
         model.setText(box, password->shownText());
       },
       .save = save::none(),  // written with its history row (alsoWrite)
       .format = {.input = InputMode::Off, .maxLength = 8}},
      {.keys = {},
       .box = "Label3",
       .load = [](SettingsModel& model, const QString& box,
                  const QStringList&) { model.setText(box, taxRateCaption(platform::today())); },
       .save = save::none()},
      {.keys = {RegKey::BackupUSPath}, .box = "Text11", .save = trimmed(), .format = shownOnly},
      {.keys = {RegKey::AppPrgPath}, .box = "Text13", .save = save::none()},
      {.keys = {RegKey::AppDatPath}, .box = "Text2", .save = save::none()},
      {.keys = {IniKey::MyCompany_MyName},
       .box = "Text12",
       .format = {.input = InputMode::Hiragana, .maxLength = 20},
       .copies = {RegKey::MyCompany_MyName}},
      {.keys = {IniKey::MyCompany_Kyoten}, .box = "Text19", .format = {.input = InputMode::Hiragana, .maxLength = 20}},
      {.keys = {IniKey::MyCompany_MyTel}, .box = "Text14", .format = {.input = InputMode::Off, .maxLength = 20}},
      {.keys = {IniKey::MyCompany_MyBank},
       .box = "Text16",
       .format = {.align = Align::Centre, .input = InputMode::Hiragana, .maxLength = 100}},
  };
  const char* senders[] = {"Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text15"};
  for (int n = 1; n <= 7; ++n)
    rows.push_back({.keys = {common::kMyCompanyCompany.at(n)},
                    .box = senders[n - 1],
                    .format = n <= 6 ? hiragana : BoxFormat{}});
  const std::vector<KeyRow> rest = {
      {.keys = {RegKey::PackMax},
       .box = "Text10",
       .format = {.align = Align::Right, .maxLength = 1},
       .copies = {IniKey::PackMax}},
      {.keys = {RegKey::BackUp},
       .box = "Text17",
       .format = {.align = Align::Right, .maxLength = 2},
       .copies = {IniKey::BackUp}},
      {.keys = {RegKey::Seibi, RegKey::SeibiVer}, .box = "Combo1", .load = linkLoad(), .save = linkSave()},
      {.keys = {IniKey::System_Picture},
       .box = "Check5",
       .load = load::trueFalse(QStringLiteral("ＩＮＩデータ設定値不良　Picture")),
       .save = save::flag()},
      {.keys = {IniKey::System_Picture_Del},
       .box = "Check6",
       .load = load::trueFalse(QStringLiteral("ＩＮＩデータ設定値不良　Picture_Del")),
       .save = save::flag()},
      {.keys = {RegKey::DayBackup},
       .box = "Check1",
       .load = load::flag(),
       .save = save::flag(),
       .copies = {IniKey::DayBackup}},
  };
  rows.insert(rows.end(), rest.begin(), rest.end());
  return rows;
}

}  // namespace

FormSpec initSettingsSpec() {
  FormSpec s;
  s.name = QStringLiteral("syoki");
  s.caption = QStringLiteral("初期設定");
  s.width = kWidth;
  s.height = kHeight;
  s.controls = designControls();
  return s;
}

WindowDesign initSettingsWindowDesign() {
  return {.programKey = kProgramKey, .designDisabled = {"Text11", "Text13", "Text2"}};
}

std::unique_ptr<SettingsModel> initSettingsModel(std::shared_ptr<PasswordEntry> password) {
  // What the checks worked out for the password, written with the other keys.
  auto plan = std::make_shared<std::optional<PasswordSave>>();
  Check characters = [password](SettingsModel&) {
    const std::optional<QString> typed = password->typed();
    // An unedited box passes, so a stored hash is never checked as text.
    return typed && refusePassword(passwordFault(*typed)) ? QStringLiteral("Text1") : QString();
  };
  Check change = [password, plan](SettingsModel&) {
    // Clearing first means that a failed or declined change leaves nothing for alsoWrite to write.
    plan->reset();
    try {
      *plan = planPasswordSave(common::DBGetF(IniKey::System_Password), password->typed());
    } catch (const std::exception& e) {
      // A hash failure is reported and stops the save, with the focus on the password box.
      common::showProcedureError(QStringLiteral("WriB_Click"), e);
      return QStringLiteral("Text1");
    }
    // No, which is the default button, keeps the old password and returns the focus to the box.
    if ((*plan)->changed && !confirmPasswordChange()) {
      plan->reset();
      return QStringLiteral("Text1");
    }
    return QString();
  };
  ScreenKeys keys{
      .rows = keyRows(password),
      .checks = {characters, change},
      .alsoWrite =
          [plan](platform::Database& db, const SettingsModel&) {
            // Nothing is written when no check produced a plan.
            if (*plan) writePasswordSave(db, **plan, platform::now());
          },
      .saved = {.text = QStringLiteral("データを登録しました。"),
                .style = platform::mb::Information,
                .title = QStringLiteral("初期設定")},
  };
  auto model = std::make_unique<SettingsModel>(std::move(keys));
  // Typing into the box replaces the placeholder whole.
  model->onEntry(QStringLiteral("Text1"), [] { return common::Caret::SelectAll; });
  return model;
}

std::unique_ptr<InitSettingsWindow> InitSettingsWindow::create() {
  // The same PasswordEntry goes to the model and to the window.
  return std::unique_ptr<InitSettingsWindow>(
      new InitSettingsWindow(std::make_unique<Form>(initSettingsSpec()), std::make_shared<PasswordEntry>()));
}

InitSettingsWindow::InitSettingsWindow(std::unique_ptr<Form> form, std::shared_ptr<PasswordEntry> password)
    : SettingsWindow(std::move(form), initSettingsModel(password), initSettingsWindowDesign()),
      password_(std::move(password)) {
  auto* tax = this->form().control<QLabel>("Label3");
  tax->setAlignment(Qt::AlignCenter);
  tax->setFrameStyle(QFrame::Box | QFrame::Plain);
  auto* box = this->form().control<QLineEdit>("Text1");
  box->setEchoMode(QLineEdit::Password);
  // textEdited fires only on user edits, not on setText. Putting the placeholder into the box at
  // load therefore never counts as typing.
  connect(box, &QLineEdit::textEdited, this, [this](const QString& text) { password_->edit(text); });
  bindHandler(this->form().control<QComboBox>("Combo1"), &QComboBox::activated, this, "Combo1_Click",
              [this] { Combo1_Click(); });
  for (const auto& [frame, pathBox] : kPathFrames) {
    const QString name = QString::fromLatin1(frame);
    // Double-clicking one of the path frames shows its whole path in a message box.
    bindEvent(this->form().control(name), QEvent::MouseButtonDblClick, name + "_DblClick",
              [this, name](QEvent*) { showPathOf(name); });
  }
}

// The tax label shows what the model holds; it takes no input.
void InitSettingsWindow::refreshed() {
  SettingsWindow::refreshed();
  // Runs after the base refresh, so the label always shows the model's current caption.
  form().control<QLabel>("Label3")->setText(model().text("Label3"));
}

void InitSettingsWindow::Combo1_Click() {
  // The model is read only after pullAll, so it holds the combo's current text.
  pullAll();
  const LinkEntry shown = linkChecked(linkEntryOf(model().text("Combo1")));
  model().setText("Combo1", linkEntryText(shown));
  refresh();
  // Also asked when a picked version was refused, because the combo then shows None.
  if (shown == LinkEntry::None) askLinkWarnings();
}

void InitSettingsWindow::showPathOf(const QString& frame) {
  for (const auto& [f, pathBox] : kPathFrames)
    if (frame == QLatin1String(f)) platform::msgBox(model().text(QString::fromLatin1(pathBox)));
}

int initSettingsMain(int argc, char** argv) {
  return common::runWindowProgram(argc, argv, kProgramKey,
                                  [] { return std::unique_ptr<SettingsWindow>(InitSettingsWindow::create()); });
}

}  // namespace settings
