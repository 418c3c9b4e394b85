/*
 * Builds the ledger screen for one LedgerKind row and binds its boxes to the Ledger model. collect
 * copies the boxes into the model, showBoxes copies the model back, and showList refills the grid.
 * The constructor styles the captions, hands the layout list to bindFlow, then binds the boxes
 * and, for the fee ledger, the print. start runs the frame's checks first and stops when they end
 * the program; only then is the model cleared and the grid and mode shown before the load is
 * finished. runLedger turns a program key into a running screen.
 */
#include "ledgers/ledgerscreen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "common/amountbox.h"
#include "common/application.h"
#include "common/format.h"
#include "common/geometry.h"
#include "common/textentry.h"
#include "ledgers/ledgerform.h"
#include "ledgers/ledgerview.h"
#include "platform/forms_focus.h"
#include "platform/forms_pickwindow.h"
#include "platform/forms_textbox.h"
#include "platform/msgbox.h"

namespace ledgers {

using platform::forms::Form;

namespace {

// Grid columns at design size, twips: code, name, amount.
const int kColumns[] = {900, 1850, 0};

// Both the main Enter key and the keypad Enter count.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

LedgerScreen::LedgerScreen(const LedgerKind& kind) : CodeBoxScreen(ledgerForm(kind), kind) {
  // Only those of the three captions that the kind's form has are styled; a missing one is
  // skipped.
  for (const char* name : {"Label1", "Label3", "Label4"})
    if (auto* caption = form_->control<QLabel>(QString::fromUtf8(name))) styleCaption(caption);
  // The count passed with the list is of the listed controls whose fonts are scaled too, as the
  // tax ledger passes 45 of its 46.
  bindFlow(kind.programKey, ledgerLayoutList(kind), size_t(ledgerLayoutWithFont(kind)));
  bindBoxes();
  bindPrint();
}

bool LedgerScreen::start() {
  // A false start means the program has already ended, so nothing of the model may run.
  if (!frame_->start()) return false;
  // The model is cleared before showList, so the grid shows what the clearing leaves.
  model_.Clear_p();
  showList();
  showMode();
  frame_->finishLoad();
  return true;
}

void LedgerScreen::bindBoxes() {
  const LedgerKind& kind = model_.kind();
  auto* code = form_->control<QLineEdit>("Text1");
  auto* name = form_->control<QLineEdit>("Text2");
  auto* amount = form_->control<QLineEdit>("Text3");
  common::limitBytes(code, kind.codeBytes, common::BoxInput::Digits);
  // The weight tax's amount box counts the digits it reads, not the bytes of
  // a full-width text.
  if (kind.amountInName()) {
    // Here Text2 is a platform TextBox whose typing limit stands in for the byte limit that the
    // other kinds get.
    static_cast<platform::forms::TextBox*>(name)->setTypingLimit(kind.nameBytes);
    common::countAsAmount(name);
  } else {
    common::limitBytes(name, kind.nameBytes);
  }
  name->setToolTip(kind.nameTip);
  if (kind.amountInName()) name->setAlignment(Qt::AlignRight);

  // Code box: Enter and Down to the name box.
  platform::forms::onKey(code, [](int key) { return isEnter(key) || key == Qt::Key_Down; },
                         [this] { focus(QStringLiteral("Text2")); });
  // Name box: the caret to the end (the weight tax's amount selected whole);
  // Enter to the amount box, or back to the code box on the two-field
  // screens; Up and Down to the code box.
  const int selFlag = kind.amountInName() ? 0 : 1;
  // The box text goes into the model before enterName runs, so the model works from what is shown;
  // selFlag 0 selects the whole amount, 1 puts the caret at the end.
  onEntry(name, [this, name, selFlag](Qt::FocusReason reason) {
    model_.name = name->text();
    model_.enterName();
    common::SelSetOnEntry(name, selFlag, reason);
  });
  // Two-field kinds have no Text3, so Enter in the name box wraps back to the code box.
  const QString afterName = kind.threeField() ? QStringLiteral("Text3") : QStringLiteral("Text1");
  platform::forms::onKey(name, isEnter, [this, afterName] { focus(afterName); });
  platform::forms::onKey(name, [](int key) { return key == Qt::Key_Up || key == Qt::Key_Down; },
                         [this] { focus(QStringLiteral("Text1")); });
  // A null Text3 means a two-field kind, and all of the amount bindings are skipped.
  if (amount) {
    amount->setAlignment(Qt::AlignRight);
    // The box shows the YenZero format, and amountBytes limits its typing.
    common::bindAmountBox(amount, common::fmt::YenZero, kind.amountBytes);
    platform::forms::onKey(amount, isEnter, [this] { focus(QStringLiteral("Text1")); });
    platform::forms::onKey(amount, [](int key) { return key == Qt::Key_Up; },
                           [this] { focus(QStringLiteral("Text2")); });
  }

  // Created with the form as its parent; bindCodeBox and the name's leave rule both register on
  // it.
  auto* rules = new platform::forms::LeaveRules(form_.get());
  bindCodeBox(code, *rules);
  // Leaving the name lets the model cut or refuse it, and the box takes back the model's name. The
  // answer sends the focus to the code box, or back to the name box after a refusal; any other
  // answer leaves the focus where it went.
  rules->onLeave(name, [this, name] {
    model_.name = name->text();
    const Ledger::AfterName after = model_.leaveName();
    name->setText(model_.name);
    if (after == Ledger::AfterName::CodeBox) focus(QStringLiteral("Text1"));
    if (after == Ledger::AfterName::NameBox) common::focusBackAfterRefusal(name);
  });
}

// The fee ledger prints its form on a double click of the title.
void LedgerScreen::bindPrint() {
  if (model_.kind().rule == LedgerRule::FeeName)
    platform::forms::onEvent(form_->control("Label2"), QEvent::MouseButtonDblClick, [this] {
      // printForm may be unset, and then the double click does nothing.
      if (printForm) printForm(*form_);
    });
}

void LedgerScreen::collect() {
  model_.code = form_->control<QLineEdit>("Text1")->text();
  model_.name = form_->control<QLineEdit>("Text2")->text();
  // Text3 is read only where it exists, so on two-field kinds the model's amount keeps its value.
  if (auto* amount = form_->control<QLineEdit>("Text3")) model_.amount = amount->text();
}

void LedgerScreen::showBoxes() {
  form_->control<QLineEdit>("Text1")->setText(model_.code);
  form_->control<QLineEdit>("Text2")->setText(model_.name);
  if (auto* amount = form_->control<QLineEdit>("Text3")) amount->setText(model_.amount);
}

void LedgerScreen::showList() {
  platform::forms::fillGrid(list_, model_.grid());
  // The grid is filled even when hidden; gridShown alone decides whether it is seen.
  list_->setVisible(model_.gridShown());
  setListColumns();
}

std::span<const int> LedgerScreen::listColumnTwips() const { return kColumns; }

int runLedger(const QString& programKey, int argc, char** argv) {
  const LedgerKind* kind = ledgerKind(programKey);
  // An unknown key exits with 2 before any window or event loop is made.
  if (!kind) return 2;
  return common::runScreenProgram(argc, argv, programKey, [kind] { return std::make_unique<LedgerScreen>(*kind); });
}

}  // namespace ledgers
