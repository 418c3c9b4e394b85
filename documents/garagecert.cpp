/*
 * Runs the parking-place certificate screen. GarageCertScreen builds the form from garageCertForm,
 * hands it to a common::Frame for the program's start, keys and end button, and binds it to
 * GarageCertModel through GarageCertView. Button clicks go through the view's leaveThen with their
 * KeyWork kind before the screen's handler runs, and handlers that change the model call
 * view_->refresh() afterwards so the form shows the new values. The tab strip decides which page
 * is visible and which CertForm the print work acts on. Printing goes to the output given at
 * construction, or to a desktop output made on first use.
 */
#include "documents/garagecert.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>

#include "common/application.h"
#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/procerror.h"
#include "documents/garagecert_form.h"
#include "documents/garagecert_sheets.h"
#include "documents/vehiclelookup.h"
#include "platform/msgbox.h"
#include "platform/process.h"

namespace documents {

namespace mb = platform::mb;

namespace {

const QString kProgramKey = QStringLiteral("garagecert");
const QString kPrintTitle = QStringLiteral("印刷処理");
// Labels handed to the binding. Label62 and Label63 carry each page's sheet count and Label64 the
// count of the set being printed.
const QStringList kBoundLabels = {"Label62", "Label63", "Label64"};
// Codes the frame's own-key callback compares against for F4 and F12.
constexpr int kF4 = 115, kF12 = 123;

}  // namespace

GarageCertView::GarageCertView(platform::forms::Form& form, GarageCertModel& model)
    : BoxBinding(form, model, kBoundLabels) {}

bool GarageCertView::isChainKey(const QString& box, const QKeyEvent* key) const {
  // Only Shift, Ctrl and Alt count here. A key held with one of them in a multi-line box is not a
  // chain key, so the box keeps it, while the same key in a one-line box still moves along the
  // ring.
  const auto held = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  return !(isMultiLine(box) && held);
}

GarageCertScreen::GarageCertScreen(platform::report::SheetOutput* output)
    : form_(std::make_unique<platform::forms::Form>(garageCertForm())), output_(output) {
  // vehicleClicked calls whatever pickVehicle holds at click time, so assigning it after
  // construction takes effect.
  pickVehicle = [] { return lookUpVehicle(); };
  // Title bar and close button only, with no minimise or maximise box.
  form_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  frame_ = new common::Frame(*form_, kProgramKey, common::menuScreenOpening({.env = false, .link = true}));
  // F4 prints; F12 does nothing, even when it is the help key.
  frame_->setOwnKeys([this](int code) {
    // F4 goes through leaveThen with the Print kind, just like the print button. The callback
    // returns true for F4 and F12 and false for every other key.
    if (code == kF4) view_->leaveThen(common::KeyWork::Print, [this] { printClicked(); });
    return code == kF4 || code == kF12;
  });
  frame_->setEndButton(form_->control<QAbstractButton>("BEnd"));
  frame_->setHelpButton(form_->control<QAbstractButton>("ヘルプ"));
  view_ = new GarageCertView(*form_, model_);
  tabs_ = form_->control<QTabBar>("TabStrip1");
  // Needs only the form, so it can run before any button is wired.
  setUpFields();

  // Wires one named button. Its click runs the given screen handler through leaveThen with the
  // given KeyWork, and waitWithButton registers the same button and kind with the view.
  auto onClick = [this](const char* name, common::KeyWork kind, void (GarageCertScreen::*work)()) {
    auto* button = form_->control<QAbstractButton>(QString::fromUtf8(name));
    connect(button, &QAbstractButton::clicked, this,
            [this, kind, work] { view_->leaveThen(kind, [this, work] { (this->*work)(); }); });
    view_->waitWithButton(button, kind);
  };
  onClick("BNow", common::KeyWork::New, &GarageCertScreen::newClicked);
  onClick("車両", common::KeyWork::Pick, &GarageCertScreen::vehicleClicked);
  onClick("BPrint", common::KeyWork::Print, &GarageCertScreen::printClicked);
  // Command1 shares the Print kind with BPrint but runs the continuous set.
  onClick("Command1", common::KeyWork::Print, &GarageCertScreen::continuousPrintClicked);
  connect(tabs_, &QTabBar::currentChanged, this, [this] { showTabPage(); });
  // For each page, the era box and the two land check boxes are wired. Checking one land box
  // clears the other through the model before the refresh.
  for (CertForm f : {CertForm::Application, CertForm::Notification}) {
    const CertPage& page = certPage(f);
    watchEraBox(page.eraBox, f);
    for (const QString& land : {page.ownLand, page.otherLand})
      connect(form_->control<QAbstractButton>(land), &QAbstractButton::clicked, this, [this, land] {
        model_.landStatusClicked(land);
        view_->refresh();
      });
  }
}

GarageCertScreen::~GarageCertScreen() = default;

void GarageCertScreen::setUpFields() {
  for (const QString& box : ringFields()) {
    QWidget* w = form_->control(box);
    const FieldKind kind = fieldKind(box);
    // Figure fields align right. The fields in inputMethodDisabled get no input method at all, and
    // the other figure and code fields only hint Latin input without prediction. Free-text fields
    // keep the defaults.
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && kind == FieldKind::Figures)
      edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (inputMethodDisabled(box)) w->setAttribute(Qt::WA_InputMethodEnabled, false);
    else if (kind != FieldKind::Text) w->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
  }
  // The bound labels only carry sheet counts and are never shown.
  for (const QString& label : kBoundLabels) form_->control(label)->hide();
  // The ruled boxes lie under the entries they surround.
  for (QWidget* w : form_->controls())
    if (form_->kindOf(w) == platform::forms::Kind::Picture) {
      w->lower();
      // Mouse transparency lets clicks pass through a ruled box to the entries inside it.
      w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// The era box converts the year only when the mouse released on it has
// toggled it; the keyboard toggles it without converting.
void GarageCertScreen::watchEraBox(const QString& box, CertForm form) {
  auto* button = form_->control<QAbstractButton>(box);
  // mouseClick is read and cleared here. The filter below sets it on release before the button
  // sees the release, because an event filter runs first and the button emits clicked from its
  // release handler.
  connect(button, &QAbstractButton::clicked, this, [this, button, form] {
    if (!button->property("mouseClick").toBool()) return;
    button->setProperty("mouseClick", false);
    model_.eraClicked(form);
    view_->refresh();
  });
  class MouseRelease : public QObject {
   public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::MouseButtonRelease) watched->setProperty("mouseClick", true);
      else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        watched->setProperty("mouseClick", false);
      // Returning false passes every event on, so the button still toggles.
      return false;
    }
  };
  // The filter is a child of the button and is destroyed with it.
  button->installEventFilter(new MouseRelease(button));
}

bool GarageCertScreen::start() {
  // A failed frame start ends the load at once. Otherwise the steps run in order: the vehicle
  // button is shown or hidden, the model is filled and shown, tab 1 is selected, and only then is
  // finishLoad called.
  if (!frame_->start()) return false;
  openVehicleTable();
  model_.newCertificate();
  view_->refresh();
  selectFirstTab();
  frame_->finishLoad();
  return true;
}

// The link opened at load: the vehicle table is there to look up. A table
// that cannot be read leaves the lookup off and the screen works on.
void GarageCertScreen::openVehicleTable() {
  // SeibiOn decides whether the lookup is offered at all. The one-row probe only checks that the
  // table can be read.
  bool offered = common::dbModule().SeibiOn;
  if (offered) {
    try {
      common::SeibiDb().snapshot(QStringLiteral("SELECT co FROM syaryo LIMIT 1"));
    } catch (const std::exception& e) {
      common::showProcedureError(QStringLiteral("Form_Load"), e);
      offered = false;
    }
  }
  form_->control("車両")->setVisible(offered);
}

CertForm GarageCertScreen::selectedForm() const {
  // Index 1 is the notification page; index 0 or any other index gives the application page.
  return tabs_->currentIndex() == 1 ? CertForm::Notification : CertForm::Application;
}

void GarageCertScreen::showTabPage() {
  const CertForm shown = selectedForm();
  for (CertForm f : {CertForm::Application, CertForm::Notification})
    form_->control(certPage(f).frame)->setVisible(f == shown);
}

void GarageCertScreen::selectFirstTab() {
  tabs_->setCurrentIndex(0);
  showTabPage();
}

void GarageCertScreen::newClicked() {
  model_.newCertificate();
  view_->refresh();
}

void GarageCertScreen::vehicleClicked() {
  if (common::regGet(common::RegKey::Seibi) == QLatin1String("False")) return;
  // With no pickVehicle the code is empty and nothing is taken. Tab 1 is selected whether or not a
  // vehicle was picked.
  const QString code = pickVehicle ? pickVehicle() : QString();
  selectFirstTab();
  if (code.isEmpty()) return;
  try {
    model_.takeVehicle(common::SeibiDb(), code);
  } catch (const std::exception& e) {
    // A failing read shows its error. The refresh still runs so the form shows whatever the model
    // now holds.
    common::showProcedureError(QStringLiteral("車両_Click"), e);
  }
  view_->refresh();
}

void GarageCertScreen::printClicked() {
  previewCertificate(selectedForm(), model_, output());
  selectFirstTab();
}

void GarageCertScreen::resetSheetBoxes() {
  // After a run, each page's sheet box goes back to "1".
  for (CertForm f : {CertForm::Application, CertForm::Notification}) model_.setText(certPage(f).sheetBox, "1");
  view_->refresh();
}

void GarageCertScreen::continuousPrintClicked() {
  if (platform::msgBox(QStringLiteral("連続印刷を開始しますか？"), mb::YesNo | mb::Question,
                       QStringLiteral("車庫証明発行")) != mb::Yes)
    return;
  const CertForm form = selectedForm();
  const CertPage& page = certPage(form);
  // The count is read from the page's count label, Label62 or Label63.
  const SheetCount count = model_.continuousSheets(form);
  if (!count.valid()) {
    platform::msgBox(QStringLiteral("印刷枚数エラー"));
    return;
  }
  // Label64 carries the set's size while its sheets print.
  model_.setText("Label64", model_.text(page.countLabel));
  // With a count of 3, the clerk is asked to set sheet 1, then 2, then 3. The sheet box shows that
  // number while each sheet prints.
  for (int sheet = 1; sheet <= count.sheets; ++sheet) {
    platform::msgBox(QStringLiteral("%1 枚目 をセットしてください。").arg(sheet), mb::Information, kPrintTitle);
    model_.setText(page.sheetBox, QString::number(sheet));
    view_->refresh();
    // A sheet that does not print ends the set: its message has been shown.
    if (!printCertificate(form, model_, output())) {
      resetSheetBoxes();
      return;
    }
  }
  resetSheetBoxes();
  platform::msgBox(QStringLiteral("印刷が完了しました。"), mb::Information, kPrintTitle);
}

platform::report::SheetOutput& GarageCertScreen::output() {
  // An output given at construction always wins. Otherwise one desktop output is made on the first
  // print and reused.
  if (output_) return *output_;
  if (!ownOutput_) ownOutput_ = std::make_unique<platform::report::DesktopSheetOutput>(form_.get());
  return *ownOutput_;
}

int runGarageCert(int argc, char** argv) {
  // Each run builds a screen without an output, so printing uses the desktop output.
  return common::runScreenProgram(argc, argv, kProgramKey, [] { return std::make_unique<GarageCertScreen>(); });
}

}  // namespace documents
