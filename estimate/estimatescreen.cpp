#include "estimate/estimatescreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>

#include "common/application.h"
#include "common/dbconn.h"
#include "common/geometry.h"
#include "common/valuestax.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "estimate/estimateactions.h"
#include "estimate/estimateform.h"
#include "slips/slipoptionsview.h"

namespace slips {

using platform::forms::Form;

namespace {

QStringList boundLabels() {
  QStringList labels = estimateWorkingLabels();
  labels << "Label999" << "Label17" << "Label109" << "Label40" << "Label43";
  return labels;
}

// A mouse event of one control, as a plain callback.
class MouseHook : public QObject {
 public:
  MouseHook(QWidget* w, QEvent::Type type, std::function<void(QMouseEvent*)> call)
      : QObject(w), type_(type), call_(std::move(call)) {
    w->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == type_) call_(static_cast<QMouseEvent*>(e));
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void(QMouseEvent*)> call_;
};

int buttonNumber(Qt::MouseButton b) {
  return b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 1;
}

}  // namespace

EstimateScreen::EstimateScreen()
    : form_(std::make_unique<Form>(estimateForm())),
      lifecycle_(estimateFamily()),
      model_(estimateKind()),
      pickWindows_(slipPickWindows(estimateFamily())),
      takeOver_(lifecycle_, model_, pickWindows_),
      taxFrame_(lifecycle_, pickWindows_),
      options_(lifecycle_.record(), pickWindows_) {
  model_.attach(&lifecycle_.record());
  model_.setHooks({.Tokui_Posn = [this](const QString& code) {
                     if (actions_.Tokui_Posn) actions_.Tokui_Posn(code);
                   },
                   .taxRowLinked = [this] { return lifecycle_.taxRowMarked(); },
                   .Tax_Month_p = [this](int selector) { taxFrame_.Tax_Month_p(selector); }});
  actions_.Tokui_Posn = [this](const QString& code) { runTakeOver([this, code] { return takeOver_.Tokui_Posn(code); }); };
  actions_.Frame1_MouseUp = [this] { taxFrame_.Frame1_MouseUp(); };
  actions_.Op_DisP = [this] {
    options_.Op_DisP();
    showOptionGrids();
  };
  actions_.Op_Show_p = [this] {
    options_.Op_Show_p();
    showOptionGrids();
  };
  auto* date = form_->control<QDateEdit>("DTPicker1");
  date->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  date->setDisplayFormat(QStringLiteral("yyyy年MM月dd日 (dddd)"));
  view_ = new SlipScreenView(*form_, model_, boundLabels());
  common::FrameVariant variant = common::menuScreenVariant();
  variant.openDatabases = [] { return common::openDatabases({.env = true, .schedule = false, .link = true}); };
  variant.beforeEnd = [] { emptyWorkTables(estimateKind()); };
  frame_ = new common::Frame(*form_, estimateKind().programKey, variant);
  std::vector<QWidget*> scaled(form_->controls().begin(),
                               form_->controls().begin() + kEstimateLayoutControls);
  frame_->geometry()->setControls(scaled, kEstimateLayoutWithFont);
  for (const char* grid : {"MSFlexGrid1(0)", "MSFlexGrid1(1)"})
    if (auto* g = form_->control<QTableWidget>(QString::fromLatin1(grid)))
      frame_->geometry()->addGrid(g, {100, 0, 1800, 800});
  frame_->setOwnKeys([this](int code) { return ownKey(code); });
  frame_->setEndButton(form_->control<QAbstractButton>("Endb"));
  frame_->setHelpButton(form_->control<QAbstractButton>("ヘルプ"));
  connectButtons();
}

EstimateScreen::~EstimateScreen() = default;

bool EstimateScreen::start() {
  if (!frame_->start()) return false;
  model_.setTaxKind(common::taxkind::Ordinary);
  startState_ = readSlipStart(estimateKind());
  applyStart();
  New_p();
  run(actions_.Op_DisP);
  try {
    model_.amounts().Fee_Total_p();
  } catch (const std::exception& e) {
    platform::msgBox(QString::fromUtf8(e.what()), platform::mb::OkOnly, "Fee_Total_p ﾌﾟﾛｼｰｼﾞｬｰ");
  }
  view_->refresh();
  view_->showMode();
  frame_->finishLoad();
  return true;
}

void EstimateScreen::applyStart() {
  const SlipStartState& s = startState_;
  auto* types = form_->control<QComboBox>("Combo5");
  if (!s.vehicleTypes.isEmpty()) {
    types->clear();
    types->addItems(s.vehicleTypes);
    types->setEditText(QString());
  }
  form_->control("Text1")->setVisible(s.customerCodeVisible);
  model_.setCustomerCodeShown(s.customerCodeVisible);
  if (!s.customerCodeVisible) {
    auto* caption = form_->control<QLabel>("Label2");
    caption->setText(QString::fromUtf16(kKanaCaption));
    caption->move(platform::forms::pixels(kKanaCaptionLeft), caption->y());
  }
  for (int i = 1; i <= 8; ++i) {
    auto* names = form_->control<QComboBox>(boxName("Combo7", i));
    names->addItems(s.feeNames);
    names->setEditText(QString());
  }
  for (const QString& name : estimateWorkingLabels())
    form_->control(name)->setVisible(s.developerLabels || name == QLatin1String("Label62"));
  if (!s.pictureOn) {
    form_->control("Command1")->hide();
    form_->control("Image1")->hide();
    for (const QString& name : kPaymentCaptions) {
      QWidget* w = form_->control(name);
      w->resize(platform::forms::pixels(kWidePaymentCaptionWidth), w->height());
    }
    for (const QString& name : kPaymentBoxes) {
      QWidget* w = form_->control(name);
      w->setGeometry(platform::forms::pixels(kWidePaymentBoxLeft), w->y(),
                     platform::forms::pixels(kWidePaymentBoxWidth), w->height());
    }
  }
  form_->control<QLabel>("Label12")->setText(s.discountCaption);
  form_->control<QComboBox>("Combo3")->addItems(s.weightTaxAmounts);
}

void EstimateScreen::connectButtons() {
  auto click = [this](const char* name, std::function<void()>* action) {
    connect(form_->control<QAbstractButton>(QString::fromUtf8(name)), &QAbstractButton::clicked, this,
            [this, action] { run(*action); });
  };
  auto button = [this](const char* name, void (EstimateScreen::*handler)()) {
    connect(form_->control<QAbstractButton>(QString::fromUtf8(name)), &QAbstractButton::clicked, this,
            handler);
  };
  button("MedB", &EstimateScreen::MedB_Click);
  button("DelB", &EstimateScreen::DelB_Click);
  button("WriB", &EstimateScreen::WriB_Click);
  click("Command1", &actions_.F_Getp);
  new MouseHook(form_->control("PrintB"), QEvent::MouseButtonRelease, [this](QMouseEvent* e) {
    if (actions_.PrintB_MouseUp) actions_.PrintB_MouseUp(buttonNumber(e->button()));
  });
  new MouseHook(form_->control("Label1"), QEvent::MouseButtonDblClick,
                [this](QMouseEvent*) { Label1_DblClick(); });
  new MouseHook(form_->control("Label17"), QEvent::MouseButtonDblClick, [this](QMouseEvent*) {
    model_.label17DoubleClicked();
    view_->refresh();
  });
  new MouseHook(form_->control("Frame1"), QEvent::MouseButtonRelease,
                [this](QMouseEvent*) { run(actions_.Frame1_MouseUp); });
  new MouseHook(form_->control("Frame4"), QEvent::MouseButtonRelease,
                [this](QMouseEvent*) { run(actions_.Op_Show_p); });
  // A click anywhere on a grid counts, on its rows or on its empty part.
  for (const char* grid : {"MSFlexGrid1(0)", "MSFlexGrid1(1)"})
    new MouseHook(form_->control<QTableWidget>(QString::fromLatin1(grid))->viewport(),
                  QEvent::MouseButtonRelease, [this](QMouseEvent*) { run(actions_.Op_Show_p); });
  connectTakeOvers();
}

// The take-over clicks: customer 得意先 (Frame5 here), vehicle 車両情報
// (Frame6), trade-in 下取明細 (Frame14), insurer 保険会社 (Label87) and
// staff 担当者 (Frame9, on the press).
void EstimateScreen::connectTakeOvers() {
  const auto on = [this](const char* control, QEvent::Type type, std::function<QString()> takeOver) {
    new MouseHook(form_->control(QString::fromLatin1(control)), type,
                  [this, takeOver](QMouseEvent*) { runTakeOver(takeOver); });
  };
  on("Frame5", QEvent::MouseButtonRelease, [this] { return takeOver_.Frame13_MouseUp(); });
  on("Frame6", QEvent::MouseButtonRelease, [this] {
    const QString focus = takeOver_.Frame8_MouseUp();
    options_.rebindLines();
    showOptionGrids();
    return focus;
  });
  on("Frame14", QEvent::MouseButtonRelease, [this] { return takeOver_.Frame7_MouseUp(); });
  on("Label87", QEvent::MouseButtonRelease, [this] {
    takeOver_.Label87_Click();
    return QString();
  });
  on("Frame9", QEvent::MouseButtonPress, [this] {
    takeOver_.Frame5_MouseDown();
    return QString();
  });
}

void EstimateScreen::runTakeOver(const std::function<QString()>& takeOver) {
  const QString focus = takeOver();
  view_->refresh();
  view_->showMode();
  if (!focus.isEmpty()) view_->focus(focus);
}

void EstimateScreen::showOptionGrids() {
  showOptionGrid(form_->control<QTableWidget>(QStringLiteral("MSFlexGrid1(0)")), options_.lines(0));
  showOptionGrid(form_->control<QTableWidget>(QStringLiteral("MSFlexGrid1(1)")), options_.lines(1));
}

bool EstimateScreen::ownKey(int keyCode) {
  switch (model_.functionKey(keyCode, 0)) {
    case SlipKey::Load: MedB_Click(); return true;
    case SlipKey::Print:
      if (actions_.PrintB_MouseUp) actions_.PrintB_MouseUp(1);
      view_->refresh();
      return true;
    case SlipKey::Delete: DelB_Click(); return true;
    case SlipKey::Save: WriB_Click(); return true;
    case SlipKey::Ignored: return true;
    default: return false;
  }
}

void EstimateScreen::run(const std::function<void()>& action) {
  if (!action) return;
  action();
  view_->refresh();
  view_->showMode();
}

void EstimateScreen::Focus_p() { view_->focus(model_.Focus_p()); }

void EstimateScreen::followLifecycle() {
  model_.setSlipMode(int(lifecycle_.mode()));
  model_.setReadOnly(!lifecycle_.saveEnabled());
  view_->refresh();
  view_->showMode();
}

void EstimateScreen::New_p() {
  lifecycle_.setTaxKind(model_.taxKind());
  lifecycle_.New_p();
  followLifecycle();
}

void EstimateScreen::MedB_Click() {
  const QString number = actions_.pickSlipNumber ? actions_.pickSlipNumber() : QString();
  if (lifecycle_.load(number)) {
    followLifecycle();
    run(actions_.Op_DisP);
    Focus_p();
  }
}

void EstimateScreen::WriB_Click() {
  if (!lifecycle_.saveEnabled()) return;  // a read-only slip is not saved, not even by F12
  const SaveResult result = lifecycle_.save();
  followLifecycle();
  if (result == SaveResult::NoVehicleName) view_->focus(QStringLiteral("Text3(9)"));
  if (result == SaveResult::Saved) run(actions_.Op_DisP);
}

void EstimateScreen::DelB_Click() {
  const bool deleted = lifecycle_.deleteSlip();
  followLifecycle();  // the window shows the slip the work tables hold, deleted or not
  if (deleted) {
    run(actions_.Op_DisP);
    Focus_p();
  }
}

void EstimateScreen::Label1_DblClick() {
  if (lifecycle_.copyAsNew()) followLifecycle();
}

int runEstimate(int argc, char** argv) {
  common::Application app(argc, argv);
  platform::setApplicationTitle(QStringLiteral("ドルカリオ"));
  EstimateScreen screen;
  EstimateActions actions(screen);
  if (!screen.start()) return 1;
  screen.form().show();
  screen.Focus_p();
  return app.exec();
}

}  // namespace slips
