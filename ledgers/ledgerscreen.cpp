#include "ledgers/ledgerscreen.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <cmath>

#include "common/amountbox.h"
#include "common/application.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/frame_print.h"
#include "common/geometry.h"
#include "common/textentry.h"
#include "ledgers/ledgerform.h"
#include "ledgers/ledgerview.h"
#include "platform/forms_focus.h"
#include "platform/forms_pickwindow.h"
#include "platform/msgbox.h"

namespace ledgers {

using platform::forms::Form;

namespace {

// Grid columns at design size, twips: the row heads, code, name, amount.
constexpr int kFixedColumn = 150;
const int kColumns[] = {900, 1850, 0};

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

LedgerScreen::LedgerScreen(const LedgerKind& kind)
    : model_(kind), form_(std::make_unique<Form>(ledgerForm(kind))) {
  printForm = [](QWidget& form) { common::formPrint(form); };
  form_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  styleTitle(form_->control<QLabel>("Label2"));
  for (const char* name : {"Label1", "Label3", "Label4"})
    if (auto* caption = form_->control<QLabel>(QString::fromUtf8(name))) styleCaption(caption);
  grid_ = platform::forms::listGrid(*form_, QStringLiteral("MSFlexGrid1"));
  platform::forms::setUpGrid(grid_, {.fixedWidth = kFixedColumn, .rowHeight = 280, .headerRow = true});

  common::FrameVariant variant = common::menuScreenVariant();
  variant.openDatabases = [] { return common::openDatabases({.env = false}); };
  variant.closeDatabases = [] { common::F_Close(); };
  frame_ = new common::Frame(*form_, kind.programKey, variant);
  std::vector<QWidget*> scaled;
  for (const QString& name : ledgerLayoutList(kind))
    scaled.push_back(name == QLatin1String("MSFlexGrid1") ? grid_ : form_->control(name));
  frame_->geometry()->setControls(scaled, size_t(ledgerLayoutWithFont(kind)));
  connect(form_.get(), &Form::resized, this, &LedgerScreen::setGridColumns);
  connect(form_.get(), &Form::activated, this, [this] {
    if (cleared_) return;
    cleared_ = true;
    Clear_p();
  });
  frame_->setOwnKeys([this](int code) { return ownKey(code); });
  frame_->setEndButton(form_->control<QAbstractButton>("終了"));
  frame_->setHelpButton(form_->control<QAbstractButton>("ヘルプ"));
  bindBoxes();
  bindButtons();
}

LedgerScreen::~LedgerScreen() = default;

bool LedgerScreen::start() {
  if (!frame_->start()) return false;
  model_.Clear_p();
  showGrid();
  showMode();
  frame_->finishLoad();
  return true;
}

void LedgerScreen::bindBoxes() {
  const LedgerKind& kind = model_.kind();
  auto* code = form_->control<QLineEdit>("Text1");
  auto* name = form_->control<QLineEdit>("Text2");
  auto* amount = form_->control<QLineEdit>("Text3");
  common::limitBytes(code, kind.codeBytes);
  common::limitBytes(name, kind.nameBytes);
  name->setToolTip(kind.nameTip);
  if (kind.amountInName()) name->setAlignment(Qt::AlignRight);

  // Code box: remembered on entry, looked up on leaving; Enter and Down to
  // the name box.
  onEntry(code, [this, code] {
    model_.code = code->text();
    model_.enterCode();
  });
  platform::forms::onKey(code, [](int key) { return isEnter(key) || key == Qt::Key_Down; },
                         [this] { focus(QStringLiteral("Text2")); });
  // Name box: the caret to the end (the weight tax's amount selected whole);
  // Enter to the amount box, or back to the code box on the two-field
  // screens; Up and Down to the code box.
  const int selFlag = kind.amountInName() ? 0 : 1;
  onEntry(name, [name, selFlag] { common::SelSet(name, selFlag); });
  const QString afterName = kind.threeField() ? QStringLiteral("Text3") : QStringLiteral("Text1");
  platform::forms::onKey(name, isEnter, [this, afterName] { focus(afterName); });
  platform::forms::onKey(name, [](int key) { return key == Qt::Key_Up || key == Qt::Key_Down; },
                         [this] { focus(QStringLiteral("Text1")); });
  if (amount) {
    common::limitBytes(amount, kind.amountBytes);
    amount->setAlignment(Qt::AlignRight);
    common::bindAmountBox(amount, common::fmt::YenZero);
    platform::forms::onKey(amount, isEnter, [this] { focus(QStringLiteral("Text1")); });
    platform::forms::onKey(amount, [](int key) { return key == Qt::Key_Up; },
                           [this] { focus(QStringLiteral("Text2")); });
  }

  auto* rules = new platform::forms::LeaveRules(form_.get());
  rules->onLeave(code, [this] { leaveCode(); });
  rules->onLeave(name, [this, name] {
    model_.name = name->text();
    const bool toCode = model_.leaveName();
    name->setText(model_.name);
    if (toCode) focus(QStringLiteral("Text1"));
  });

  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& cell) {
    collect();
    model_.pick(cell.row());
    showBoxes();
    showMode();
  });
}

void LedgerScreen::bindButtons() {
  connect(form_->control<QAbstractButton>("保存"), &QAbstractButton::clicked, this, &LedgerScreen::save);
  connect(form_->control<QAbstractButton>("削除"), &QAbstractButton::clicked, this, &LedgerScreen::remove);
  if (model_.kind().rule == LedgerRule::FeeName)
    platform::forms::onEvent(form_->control("Label2"), QEvent::MouseButtonDblClick, [this] {
      if (printForm) printForm(*form_);
    });
}

bool LedgerScreen::ownKey(int keyCode) {
  switch (keyCode) {
    case 120: remove(); return true;
    case 123: save(); return true;
    default: return false;
  }
}

void LedgerScreen::focus(const QString& box) {
  if (QWidget* w = form_->control(box)) w->setFocus(Qt::OtherFocusReason);
}

void LedgerScreen::Clear_p() {
  model_.Clear_p();
  showBoxes();
  showGrid();
  focus(QStringLiteral("Text1"));
  showMode();
}

void LedgerScreen::leaveCode() {
  collect();
  if (model_.leaveCode() && grid_->isVisible()) {
    grid_->setCurrentIndex(QModelIndex());
    grid_->clearSelection();
  }
  showBoxes();
  showMode();
}

void LedgerScreen::checkCodeInPlace() {
  if (!form_->control("Text1")->hasFocus()) return;
  leaveCode();
  model_.enterCode();  // as when the box is entered again after the button
}

void LedgerScreen::save() {
  checkCodeInPlace();
  collect();
  if (model_.save()) {
    Clear_p();
    return;
  }
  if (!model_.focusAfterRefusal().isEmpty()) focus(model_.focusAfterRefusal());
}

void LedgerScreen::remove() {
  checkCodeInPlace();
  collect();
  if (model_.remove()) Clear_p();
}

void LedgerScreen::collect() {
  model_.code = form_->control<QLineEdit>("Text1")->text();
  model_.name = form_->control<QLineEdit>("Text2")->text();
  if (auto* amount = form_->control<QLineEdit>("Text3")) model_.amount = amount->text();
}

void LedgerScreen::showBoxes() {
  form_->control<QLineEdit>("Text1")->setText(model_.code);
  form_->control<QLineEdit>("Text2")->setText(model_.name);
  if (auto* amount = form_->control<QLineEdit>("Text3")) amount->setText(model_.amount);
}

void LedgerScreen::showMode() {
  showTitleColour(form_->control<QLabel>("Label2"), model_.titleColour());
  form_->control("削除")->setVisible(model_.deleteShown());
}

void LedgerScreen::showGrid() {
  platform::forms::fillGrid(grid_, model_.grid());
  grid_->setVisible(model_.gridShown());
  setGridColumns();
}

void LedgerScreen::setGridColumns() {
  const double r = frame_->geometry()->active() ? frame_->geometry()->widthRatio() : 1.0;
  const auto px = [r](int twips) { return platform::forms::pixels(std::lround(twips * r)); };
  grid_->verticalHeader()->setFixedWidth(px(kFixedColumn));
  const int columns = grid_->model()->columnCount();
  for (int c = 0; c < columns && c < 3; ++c) {
    grid_->setColumnHidden(c, kColumns[c] == 0);
    if (kColumns[c] > 0) grid_->setColumnWidth(c, px(kColumns[c]));
  }
}

int runLedger(const QString& programKey, int argc, char** argv) {
  common::Application app(argc, argv);
  const LedgerKind* kind = ledgerKind(programKey);
  if (!kind) return 2;
  platform::setApplicationTitle(programKey);
  LedgerScreen screen(*kind);
  if (!screen.start()) return 1;
  screen.form().show();
  return app.exec();
}

}  // namespace ledgers
