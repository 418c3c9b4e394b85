/*
 * Runs the order list screen: two date pickers for a period and an 実行 button that prints. On
 * start, the screen loads the stored period, falling back to today, into the pickers. On 実行, the
 * model checks the period and asks for confirmation. It then stores both dates and calls back to
 * show the order list through the chosen output. Errors are shown in message boxes under "Next_p",
 * and each path returns an Outcome.
 */
#include "lists/orderreport.h"

#include <QAbstractButton>
#include <QLabel>

#include "common/application.h"
#include "common/dbconn.h"
#include "common/geometry.h"
#include "common/ini.h"
#include "common/procerror.h"
#include "platform/clock.h"
#include "platform/forms_datebox.h"
#include "platform/msgbox.h"

namespace lists {

using platform::forms::Control;
using platform::forms::FormSpec;
using platform::forms::Kind;

namespace {

constexpr common::IniKey kFirstKey = common::IniKey::Jyutyu_Bdate;
constexpr common::IniKey kLastKey = common::IniKey::Jyutyu_Edate;
const QString kStored = QStringLiteral("yyyy/MM/dd");

// A stored value that does not parse to a valid date falls back to today.
QDate storedOrToday(common::IniKey key) {
  const QDate date = platform::forms::DateBox::parseTyped(common::DBGetF(key));
  return date.isValid() ? date : platform::today();
}

// Looks the control up by name, so the names must match those in orderReportForm.
platform::forms::DateBox* picker(platform::forms::Form& form, const char* name) {
  return form.control<platform::forms::DateBox>(QString::fromLatin1(name));
}

}  // namespace

void OrderReportModel::loadPeriod() {
  first_ = storedOrToday(kFirstKey);
  last_ = storedOrToday(kLastKey);
}

// Both days as one write: a failure keeps the period stored before, whole,
// and is told in Next_p's box.
bool OrderReportModel::storePeriod() {
  return common::writeIniValuesReported({{kFirstKey, first_.toString(kStored)}, {kLastKey, last_.toString(kStored)}},
                                        common::IniRows::FirstOrAdd, QStringLiteral("Next_p"));
}

OrderReportModel::Outcome OrderReportModel::execute(const QDate& first, const QDate& last,
                                                    const std::function<void(QDate, QDate)>& showReport) {
  // The typed dates are kept even when they are rejected below.
  first_ = first;
  last_ = last;
  // Equal dates pass, giving a one-day period; a first date later than the last is refused before
  // any question is asked.
  if (!first.isValid() || !last.isValid() || first > last) {
    platform::msgBox(QStringLiteral("検索日付を確認してください"));
    return Outcome::BadPeriod;
  }
  // Any answer but Yes returns without storing anything.
  if (platform::msgBox(QStringLiteral("処理を実行しますか。？"), platform::mb::YesNo | platform::mb::Question,
                       kOrderReportTitle) != platform::mb::Yes)
    return Outcome::Declined;
  try {
    // The period is stored before the report runs; a failed store stops here, and storePeriod has
    // already reported it.
    if (!storePeriod()) return Outcome::Failed;
    showReport(first_, last_);
    return Outcome::Shown;
  } catch (const std::exception& e) {
    // Any std::exception escaping the store or the report is shown under "Next_p".
    common::showProcedureError(QStringLiteral("Next_p"), e);
    return Outcome::Failed;
  }
}

FormSpec orderReportForm() {
  FormSpec f;
  f.name = QStringLiteral("受注一覧");
  f.caption = kOrderReportTitle;
  f.width = 5700;
  f.height = 3300;
  Control title = control("Label1", Kind::Label, 180, 150, 3200, 480, kOrderReportTitle);
  title.fontSize = 15.75;
  f.controls = {
      title,
      control("ヘルプ", Kind::CommandButton, 3600, 120, 855, 600, QStringLiteral("ヘルプ F1")),
      control("EndB", Kind::CommandButton, 4560, 120, 855, 600, QStringLiteral("終了 ESC")),
      control("Frame1", Kind::Frame, 180, 840, 5235, 1440, QStringLiteral("受注一覧")),
      control("Label3", Kind::Label, 240, 390, 1560, 300, QStringLiteral("検索開始日付"), "Frame1"),
      control("DTPicker1", Kind::DateBox, 1920, 360, 1900, 345, QString(), "Frame1"),
      control("Label2", Kind::Label, 240, 870, 1560, 300, QStringLiteral("検索終了日付"), "Frame1"),
      control("DTPicker2", Kind::DateBox, 1920, 840, 1900, 345, QString(), "Frame1"),
      control("実行", Kind::CommandButton, 3600, 2460, 1815, 600, QStringLiteral("実行")),
  };
  // Tab order follows this list: DTPicker1 0, DTPicker2 1, 実行 2, ヘルプ 3, EndB 4. The labels and the
  // frame get no tab index here.
  int tab = 0;
  for (const char* name : {"DTPicker1", "DTPicker2", "実行", "ヘルプ", "EndB"})
    for (Control& c : f.controls)
      if (c.name == QString::fromUtf8(name)) c.tabIndex = tab++;
  return f;
}

OrderReportScreen::OrderReportScreen(platform::report::SheetOutput* output)
    : form_(std::make_unique<platform::forms::Form>(orderReportForm())), output_(output) {
  // The window keeps only a title bar and a close button.
  form_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  frame_ = new common::Frame(*form_, QStringLiteral("orderreport"), common::menuScreenOpening({.env = false}));
  // F12 does nothing; no key runs 実行.
  frame_->setOwnKeys([](int code) { return code == 123; });
  frame_->setEndButton(form_->control<QAbstractButton>("EndB"));
  frame_->setHelpButton(form_->control<QAbstractButton>("ヘルプ"));
  connect(form_->control<QAbstractButton>("実行"), &QAbstractButton::clicked, this, [this] { executeClicked(); });
}

OrderReportScreen::~OrderReportScreen() = default;

bool OrderReportScreen::start() {
  // If the frame fails to start, no period is loaded and no controls are scaled.
  if (!frame_->start()) return false;
  model_.loadPeriod();
  picker(*form_, "DTPicker1")->setValue(model_.first());
  picker(*form_, "DTPicker2")->setValue(model_.last());
  std::vector<QWidget*> scaled;
  for (const char* name : {"ヘルプ", "実行", "Frame1", "DTPicker2", "DTPicker1", "Label2", "Label3", "EndB", "Label1"})
    scaled.push_back(form_->control(QString::fromUtf8(name)));
  // Passing the full count means all nine controls have their font size scaled too.
  frame_->geometry()->setControls(scaled, scaled.size());
  frame_->finishLoad();
  return true;
}

platform::report::SheetOutput& OrderReportScreen::output() {
  // An output given to the constructor wins; otherwise a desktop output owned by the form is made
  // on first use and reused.
  if (output_) return *output_;
  if (!ownOutput_) ownOutput_ = std::make_unique<platform::report::DesktopSheetOutput>(form_.get());
  return *ownOutput_;
}

void OrderReportScreen::executeClicked() {
  auto* first = picker(*form_, "DTPicker1");
  auto* last = picker(*form_, "DTPicker2");
  first->finishTyping();
  last->finishTyping();
  // The report is shown with the model's dates, which equal the picker values once validation has
  // passed.
  model_.execute(first->value(), last->value(),
                 [this](QDate from, QDate to) { report_.show(from, to, output()); });
}

int runOrderReport(int argc, char** argv) {
  // The program name matches the one the frame is built with in the constructor.
  return common::runScreenProgram(argc, argv, QStringLiteral("orderreport"), [] { return std::make_unique<OrderReportScreen>(); });
}

}  // namespace lists
