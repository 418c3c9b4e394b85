#include "slips/slipwindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>

#include <algorithm>

#include "common/dbconn.h"
#include "common/frame_checks.h"
#include "common/geometry.h"
#include "common/procerror.h"
#include "platform/forms_events.h"
#include "platform/msgbox.h"
#include "slips/slipcolumns.h"
#include "slips/sliperrors.h"
#include "slips/slipoptionsview.h"

namespace slips {

using common::KeyWork;
using platform::forms::Form;

namespace {

const QString kAccessoryGrid = QStringLiteral("MSFlexGrid1(0)");
const QString kSpecialGrid = QStringLiteral("MSFlexGrid1(1)");

int buttonNumber(Qt::MouseButton b) {
  return b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 1;
}

QStringList boundLabels(const SlipWindowForm& design) {
  QStringList labels = design.workingLabels;
  labels << "Label999" << "Label17" << "Label109" << "Label40" << "Label43" << "Label62";
  return labels;
}

common::FrameVariant slipVariant() {
  common::FrameVariant variant = common::menuScreenVariant();
  variant.openDatabases = [] { return common::openDatabases({.env = true, .schedule = false, .link = true}); };
  return variant;
}

// The start checks (their boxes when one fails); once they passed, the main
// database opens on a worker thread while the window is built; the kind's
// column table is built there too, and the statements the new slip starts
// with are compiled there.
bool checkThenOpenAhead(const SlipFamily& family, platform::InstanceLock& lock) {
  const common::FrameVariant variant = slipVariant();
  if (!common::startChecks(variant.checks, family.programKey, lock, variant.instanceText)) return false;
  common::openMainDbAhead([family](platform::OpenedAhead& opened) {
    slipColumnsOf(family.kind);
    opened.keepPrepared(SlipLifecycle::newSlipStatements(family, opened.columnNames(family.work.slip)));
  });
  return true;
}

}  // namespace

SlipWindow::SlipWindow(const SlipFamily& family, SlipWindowForm design)
    : family_(family),
      design_(std::move(design)),
      checked_(checkThenOpenAhead(family, instance_)),
      form_(std::make_unique<Form>(design_.spec)),
      lifecycle_(family),
      model_(family),
      pickWindows_(slipPickWindows(family)),
      takeOver_(lifecycle_, model_, pickWindows_),
      taxFrame_(lifecycle_, pickWindows_),
      options_(lifecycle_.record(), pickWindows_) {
  platform::forms::noMinMaxButtons(*form_);
  model_.attach(&lifecycle_.record());
  model_.setHooks({.Tokui_Posn = [this](const QString& code) {
                     if (actions_.Tokui_Posn) actions_.Tokui_Posn(code);
                   },
                   .taxRowLinked = [this] { return lifecycle_.taxRowMarked(); },
                   .taxFrameMarked = [this] { return lifecycle_.taxFrameMarked(); },
                   .Tax_Month_p = [this](int selector) { taxFrame_.Tax_Month_p(selector); },
                   .slipMode = [this] { return int(lifecycle_.mode()); },
                   .setSlipMode = [this](int mode) { lifecycle_.setMode(SlipMode(mode)); },
                   .readOnly = [this] { return !lifecycle_.saveEnabled(); },
                   .beforeLeave = [this] { return makeUnmadeSlip(); }});
  // A box the display changed runs its change check (the customer code's length).
  lifecycle_.record().setChangeListener([this](const QString& control) { model_.changed(control); });
  // The slip's mode, read-only state and tax link live in the slip's life;
  // the window follows their changes.
  lifecycle_.setStateListener([this] { followLifecycle(); });
  actions_.Tokui_Posn = [this](const QString& code) {
    runTakeOver([this, code] { return takeOver_.Tokui_Posn(code); });
  };
  actions_.Frame1_MouseUp = [this] { taxFrame_.Frame1_MouseUp(); };
  actions_.Op_DisP = [this] {
    options_.Op_DisP();
    showOptionGrids();
  };
  actions_.Op_Show_p = [this] {
    options_.Op_Show_p();
    showOptionGrids();
  };
  if (auto* date = form_->control<QDateEdit>("DTPicker1")) {
    date->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    date->setDisplayFormat(QStringLiteral("yyyy年MM月dd日 (dddd)"));
  }
  view_ = new SlipScreenView(*form_, model_, boundLabels(design_));
  optionGrids_ = {form_->control<QTableWidget>(kAccessoryGrid), form_->control<QTableWidget>(kSpecialGrid)};
  setUpFrame();
  connectButtons();
}

SlipWindow::~SlipWindow() = default;

void SlipWindow::setUpFrame() {
  common::FrameVariant variant = slipVariant();
  variant.checks = common::StartChecks::None;  // made before the window was built
  const SlipFamily* family = &family_;
  variant.beforeEnd = [family] { emptyWorkTables(*family); };
  frame_ = new common::Frame(*form_, family_.programKey, variant);
  const auto& controls = form_->controls();
  const int scaledCount = std::min<int>(design_.layoutControls, int(controls.size()));
  std::vector<QWidget*> scaled(controls.begin(), controls.begin() + scaledCount);
  frame_->geometry()->setControls(scaled, design_.layoutWithFont);
  for (const QString& grid : {kAccessoryGrid, kSpecialGrid})
    if (auto* g = form_->control<QTableWidget>(grid)) frame_->geometry()->addGrid(g, {100, 0, 1800, 800});
  frame_->geometry()->setGridColumnsAlways(family_.gridColumnsAlways);
  frame_->setOwnKeys([this](int code) { return ownKey(code); });
  frame_->setEndButton(form_->control<QAbstractButton>("Endb"));
  frame_->setHelpButton(form_->control<QAbstractButton>("ヘルプ"));
}

bool SlipWindow::start() {
  if (!checked_) {
    common::endAtOnce();
    return false;
  }
  if (!frame_->start()) return false;
  startState_ = readSlipStart(family_);
  applyStart();
  inOneCommit([this] {
    New_p();  // with its totals
    run(actions_.Op_DisP);
  });
  view_->refresh();
  view_->showMode();
  frame_->finishLoad();
  return true;
}

void SlipWindow::applyStart() {
  const SlipStartState& s = startState_;
  if (auto* types = form_->control<QComboBox>("Combo5"); types && !s.vehicleTypes.isEmpty()) {
    types->clear();
    types->addItems(s.vehicleTypes);
    types->setEditText(QString());
  }
  if (QWidget* code = control("Text1")) code->setVisible(s.customerCodeVisible);
  model_.setCustomerCodeShown(s.customerCodeVisible);
  if (auto* caption = form_->control<QLabel>("Label2"); caption && !s.customerCodeVisible) {
    caption->setText(QString::fromUtf16(kKanaCaption));
    caption->move(platform::forms::pixels(kKanaCaptionLeft), caption->y());
  }
  for (int i = 1; i <= 8; ++i)
    if (auto* names = form_->control<QComboBox>(platform::forms::member("Combo7", i))) {
      names->addItems(s.feeNames);
      names->setEditText(QString());
    }
  for (const QString& name : design_.workingLabels)
    if (QWidget* w = control(name)) w->setVisible(s.developerLabels || design_.alwaysShown.contains(name));
  if (!s.pictureOn) {
    for (const char* name : {"Command1", "Image1"})
      if (QWidget* w = control(QString::fromLatin1(name))) w->hide();
    for (const QString& name : kPaymentCaptions)
      if (QWidget* w = control(name)) w->resize(platform::forms::pixels(kWidePaymentCaptionWidth), w->height());
    for (const QString& name : kPaymentBoxes)
      if (QWidget* w = control(name))
        w->setGeometry(platform::forms::pixels(kWidePaymentBoxLeft), w->y(),
                       platform::forms::pixels(kWidePaymentBoxWidth), w->height());
  }
  // The caption is the screen's text: the sheet prints it from there.
  model_.setText(QStringLiteral("Label12"), s.discountCaption);
  if (auto* discount = form_->control<QLabel>("Label12")) discount->setText(s.discountCaption);
  if (auto* weight = form_->control<QComboBox>("Combo3")) weight->addItems(s.weightTaxAmounts);
  // Sections that take no input: disabled, their captions in the plain
  // caption colour.
  for (const QString& name : family_.frames.readOnly)
    if (QWidget* w = control(name)) {
      QPalette p = w->palette();
      p.setColor(QPalette::Disabled, QPalette::WindowText, p.color(QPalette::Active, QPalette::WindowText));
      w->setPalette(p);
      w->setEnabled(false);
    }
  if (family_.print == SlipPrint::None)
    if (QWidget* print = control("PrintB")) print->hide();
}

// Every handler is bound through the form builder's guarded binding, under
// its procedure's name: what it throws shows the procedure box and the
// window goes on.
void SlipWindow::connectButtons() {
  using platform::forms::bindHandler;
  using platform::forms::bindEvent;
  const auto button = [this](const char* name, const char* procedure, std::function<void()> handler) {
    if (auto* b = form_->control<QAbstractButton>(QString::fromUtf8(name)))
      bindHandler(b, &QAbstractButton::clicked, this, QString::fromUtf8(procedure), std::move(handler));
  };
  // A label given a mouse handler of its own keeps its clicks: passed on to
  // the frame it lies on, the first click of the tax name's double click
  // opened the tax window.
  const auto on = [this](const QString& name, QEvent::Type type, const QString& procedure,
                         std::function<void(QEvent*)> handler) {
    QWidget* w = name.isEmpty() ? nullptr : control(name);
    if (!w) return;
    if (qobject_cast<QLabel*>(w)) w->setAttribute(Qt::WA_NoMousePropagation);
    bindEvent(w, type, procedure, std::move(handler));
  };
  button("MedB", "MedB_Click", [this] { oneCommit([this] { MedB_Click(); }); });
  button("DelB", "DelB_Click", [this] { oneCommit([this] { DelB_Click(); }); });
  button("WriB", "保存_Click", [this] { oneCommit([this] { WriB_Click(); }); });
  button("CopyB", "CopyB_Click", [this] { oneCommit([this] { CopyB_Click(); }); });
  if (!family_.takeOverSource.button.isEmpty())
    button(family_.takeOverSource.button.toUtf8().constData(), "Command2_Click", [this] { Command2_Click(); });
  on(family_.frames.optionsOff, QEvent::MouseButtonRelease, family_.frames.optionsOff + QStringLiteral("_Click"),
     [this](QEvent*) {
       model_.optionsOff(family_.frames.optionsOffColumn);
       view_->refresh();
     });
  button("Command1", "Command1_Click", [this] { run(actions_.F_Getp); });
  // The estimate's sheet is the mouse button's, on its release; one sheet
  // prints on the button's click, as every other button acts (the left
  // button, Space or Enter).
  if (family_.print == SlipPrint::SheetOfButton)
    on(QStringLiteral("PrintB"), QEvent::MouseButtonRelease, QStringLiteral("PrintB_MouseUp"), [this](QEvent* e) {
      if (actions_.PrintB_MouseUp) actions_.PrintB_MouseUp(buttonNumber(static_cast<QMouseEvent*>(e)->button()));
    });
  if (family_.print == SlipPrint::OneSheet)
    button("PrintB", "PrintB_Click", [this] {
      if (actions_.PrintB_MouseUp) actions_.PrintB_MouseUp(1);
    });
  if (!family_.copyKey)
    on(QStringLiteral("Label1"), QEvent::MouseButtonDblClick, QStringLiteral("Label1_DblClick"),
       [this](QEvent*) { Label1_DblClick(); });
  on(QStringLiteral("Label17"), QEvent::MouseButtonDblClick, QStringLiteral("Label17_DblClick"), [this](QEvent*) {
    model_.label17DoubleClicked();
    view_->refresh();
  });
  on(family_.frames.taxes, QEvent::MouseButtonRelease, QStringLiteral("Frame1_MouseUp"),
     [this](QEvent*) { runPick(actions_.Frame1_MouseUp); });
  on(family_.frames.options, QEvent::MouseButtonRelease, QStringLiteral("Frame4_MouseUp"),
     [this](QEvent*) { runPick(actions_.Op_Show_p); });
  // A click anywhere on a grid counts, on its rows or on its empty part.
  for (const QString& grid : {kAccessoryGrid, kSpecialGrid})
    if (auto* g = form_->control<QTableWidget>(grid))
      bindEvent(g->viewport(), QEvent::MouseButtonRelease, QStringLiteral("MSFlexGrid1_Click"),
                [this](QEvent*) { runPick(actions_.Op_Show_p); });
  connectTakeOvers();
  view_->waitWithButton(control("WriB"), KeyWork::Save);
  if (family_.print != SlipPrint::None) view_->waitWithButton(control("PrintB"), KeyWork::Print);
}

// The take-overs, each bound to the frame of the kind's control table that
// holds its section (SlipFrames) and named after the procedure it runs:
// customer, vehicle, trade-in, insurer and staff (on the press).
void SlipWindow::connectTakeOvers() {
  const auto on = [this](const QString& control, QEvent::Type type, const char* procedure,
                         std::function<QString()> takeOver) {
    if (QWidget* w = control.isEmpty() ? nullptr : form_->control(control))
      platform::forms::bindEvent(w, type, QString::fromLatin1(procedure),
                                 [this, takeOver](QEvent*) { runTakeOver(takeOver); });
  };
  const SlipFrames& frames = family_.frames;
  on(frames.customer, QEvent::MouseButtonRelease, "Frame13_MouseUp", [this] { return takeOver_.Frame13_MouseUp(); });
  on(frames.vehicle, QEvent::MouseButtonRelease, "Frame8_MouseUp", [this] {
    const QString focus = takeOver_.Frame8_MouseUp();
    options_.rebindLines();
    showOptionGrids();
    return focus;
  });
  on(frames.tradeIn, QEvent::MouseButtonRelease, "Frame7_MouseUp", [this] { return takeOver_.Frame7_MouseUp(); });
  on(frames.insurer, QEvent::MouseButtonRelease, "Label87_Click", [this] {
    takeOver_.Label87_Click();
    return QString();
  });
  on(frames.staff, QEvent::MouseButtonPress, "Frame5_MouseDown", [this] {
    takeOver_.Frame5_MouseDown();
    return QString();
  });
}

// A frame takes no focus when clicked: the box being edited is left first,
// as a key that acts leaves it, so that what was typed there is in the work
// record before the window the click opens fills the slip and the screen
// shows the slip again. An option grid takes the focus on the press, which
// has left the box already; its release finds no box to leave.
void SlipWindow::runPick(const std::function<void()>& action) {
  view_->leaveThen(KeyWork::Pick, [&] { run(action); });
}

void SlipWindow::runTakeOver(const std::function<QString()>& takeOver) {
  view_->leaveThen(KeyWork::Pick, [&] {
    const QString focus = takeOver();
    view_->refresh();
    view_->showMode();
    if (!focus.isEmpty()) view_->focus(focus);
  });
}

void SlipWindow::showOptionGrids() {
  for (int which : {SlipOptions::kAccessories, SlipOptions::kSpecialSpecs})
    if (QTableWidget* g = optionGrids_[size_t(which)]) showOptionGrid(g, options_.lines(which));
}

// A function key that acts does so as a click on its button would: the box
// being edited is left first, so what it shows is in the work record before
// the slip is saved, loaded over, printed, deleted or copied.
//
// The keys that change the slip (load, save, delete, copy) commit once:
// everything the key writes, the box left, the new slip after a save, the
// option totals and the picture column included, is one transaction, so the
// database holds the state before the key or the state after it.
bool SlipWindow::ownKey(int keyCode) {
  const auto act = [this](KeyWork kind, const std::function<void()>& work) {
    view_->leaveThen(kind, work);
    return true;
  };
  const auto commitOnce = [this](KeyWork kind, const std::function<void()>& work) {
    oneCommit([this, kind, &work] { view_->leaveThen(kind, work); });
    return true;
  };
  if (family_.copyKey && keyCode == 113)  // F2
    return askThenCommitOnce(KeyWork::Copy, [this] { return lifecycle_.askToCopy(); }, [this] {
      if (lifecycle_.copyAsked()) view_->refresh();
    });
  switch (model_.functionKey(keyCode, 0)) {
    case SlipKey::Load: return loadKey();
    case SlipKey::Print:
      // Without a print F4 does nothing, unless it is the help key.
      if (family_.print == SlipPrint::None) return keyCode != frame_->help().key;
      return act(KeyWork::Print, [this] {
        if (actions_.PrintB_MouseUp) actions_.PrintB_MouseUp(1);
        view_->refresh();
      });
    case SlipKey::Delete:
      return askThenCommitOnce(KeyWork::Delete, [this] { return lifecycle_.askToDelete(); }, [this] {
        if (lifecycle_.deleteAsked()) showAndFocus();
      });
    case SlipKey::Save: return commitOnce(KeyWork::Save, [this] { WriB_Click(); });
    case SlipKey::Ignored: return true;
    default: return false;
  }
}

// When the key's writes cannot be committed (a full disk, another program
// holding the database), the database holds the state before the key, and so
// does the screen: what it showed is put back, the typed texts included. A
// cause a step of the key has told already is not told again.
//
// The screen shows the key's outcome once, at its end (or the state put back).
void SlipWindow::oneCommit(const std::function<void()>& work) {
  view_->showOnceAfter([&] { commitWork(work); });
}

void SlipWindow::commitWork(const std::function<void()>& work) {
  SlipWorkRecord& record = lifecycle_.record();
  const SlipWorkRecord::Shown fields = record.shown();
  const std::map<QString, QString> ownTexts = model_.ownTexts();
  const SlipLifecycle::State state = lifecycle_.state();
  const std::function<void()> pictureBack = lifecycle_.keptPicture();
  const auto putBack = [&] {
    record.restoreShown(fields);
    model_.restoreOwnTexts(ownTexts);
    lifecycle_.restoreState(state);
    if (pictureBack) pictureBack();
    try {
      record.reopen();
      options_.rebindLines();
    } catch (const std::exception&) {
      // The failure's own box tells the user; the screen shows what it held.
    }
    showOptionGrids();
    view_->refresh();
    view_->showMode();
  };
  const common::ToldFailures boxes;
  try {
    platform::WriteGroup group(common::MainDb());
    work();
    group.commit();
  } catch (const platform::DbError& e) {
    putBack();
    if (!boxes.told(e.number())) showSaveError(e);
  } catch (...) {
    putBack();
    throw;
  }
}

void SlipWindow::run(const std::function<void()>& action) {
  if (!action) return;
  action();
  view_->refresh();
  view_->showMode();
}

void SlipWindow::Focus_p() { view_->focus(model_.Focus_p()); }

void SlipWindow::followLifecycle() {
  model_.Mode_DisP();
  if (view_) view_->showMode();
}

// The new slip a failed start could not make, with its option totals.
bool SlipWindow::makeUnmadeSlip() {
  if (!lifecycle_.unmade()) return true;
  if (!lifecycle_.makeUnmadeSlip()) return false;
  if (actions_.Op_DisP) actions_.Op_DisP();
  return true;
}

void SlipWindow::New_p() {
  lifecycle_.New_p();
  view_->refresh();
}

void SlipWindow::MedB_Click() {
  const QString number = actions_.pickSlipNumber ? actions_.pickSlipNumber() : QString();
  if (lifecycle_.load(number)) showAndFocus();
}

void SlipWindow::showAndFocus() {
  run(actions_.Op_DisP);
  Focus_p();
}

// F3, F9 and F2 ask first (F3 the list, then whether to load) and leave the
// box being edited after: the list only reads, and the box's write goes into
// the one commit of the key instead of a commit of its own before the windows
// wait for the clerk. Declined, the box is left as after any key.
bool SlipWindow::askThenCommitOnce(KeyWork kind, const std::function<bool()>& ask, const std::function<void()>& act) {
  const bool asked = ask();
  oneCommit([&] {
    view_->leaveThen(kind, [&] {
      if (asked) act();
    });
  });
  return true;
}

bool SlipWindow::loadKey() {
  const QString number = actions_.pickSlipNumber ? actions_.pickSlipNumber() : QString();
  return askThenCommitOnce(KeyWork::Load, [&] { return lifecycle_.askToLoad(number); }, [&] {
    if (lifecycle_.loadAsked(number)) showAndFocus();
  });
}

void SlipWindow::WriB_Click() {
  if (!lifecycle_.saveEnabled()) return;  // a read-only slip is not saved, not even by F12
  const SaveResult result = lifecycle_.save();
  // Saved, the new slip's option totals come next, and the screen shows
  // everything once they are in.
  if (result == SaveResult::Saved && actions_.Op_DisP) {
    run(actions_.Op_DisP);
    return;
  }
  view_->refresh();
  if (result == SaveResult::NoVehicleName) view_->focus(QStringLiteral("Text3(9)"));
  if (result == SaveResult::AmountBeyondRange) view_->focus(lifecycle_.amountBeyondRange());
}

void SlipWindow::DelB_Click() {
  if (lifecycle_.deleteSlip()) {
    run(actions_.Op_DisP);
    Focus_p();
  }
}

void SlipWindow::Command2_Click() {
  const SlipTakeOverSource& source = family_.takeOverSource;
  if (source.listMode.isEmpty() || lifecycle_.mode() == SlipMode::Edit) return;
  const QString number = actions_.pickListedSlip ? actions_.pickListedSlip(source.listMode) : QString();
  if (!lifecycle_.takeOver(number)) return;
  // The number taken over shows in its box and reaches the work row at the
  // next full write.
  if (!source.numberBox.isEmpty()) model_.setText(source.numberBox, number);
  // The slip keeps the date it showed (an estimate has no date of the
  // sale's): its rate is that date's, not the one the estimate was made at.
  model_.takeRateOfShownDate();
  run(actions_.Op_DisP);
  Focus_p();
}

void SlipWindow::Label1_DblClick() {
  if (lifecycle_.copyAsNew()) view_->refresh();
}

void SlipWindow::CopyB_Click() {
  if (!family_.copyKey) return;
  if (lifecycle_.CopyB_Click()) view_->refresh();
}

}  // namespace slips
