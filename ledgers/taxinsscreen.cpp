/*
 * Binds the tax and insurance window to the TaxPresetLedger model. The constructor styles the name
 * heading, flattens the eco-car frame and hides its three rate options, and registers the layout
 * for resizing. It then binds the boxes and the print on a double click of the title. bindBoxes
 * sets a keyboard ring through code, name, months, chooser and premiums, plus the amount formats,
 * leave rules and the weight-tax chooser. collect and showBoxes copy between boxes and model,
 * while showList and showWeightTaxList refill the list and Com1; start loads the model before
 * showing anything.
 */
#include "ledgers/taxinsscreen.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>

#include "common/amountbox.h"
#include "common/application.h"
#include "common/format.h"
#include "common/geometry.h"
#include "common/statusbar.h"
#include "common/textentry.h"
#include "common/weighttaxview.h"
#include "ledgers/ledgerview.h"
#include "ledgers/taxinsform.h"
#include "platform/forms_focus.h"
#include "platform/forms_pickwindow.h"
#include "platform/msgbox.h"

namespace ledgers {

using platform::forms::Form;

namespace {

// Names of the control arrays' boxes, 1-based as in the form table.
QString month(int i) { return QStringLiteral("Text2(%1)").arg(i); }
QString premium(int i) { return QStringLiteral("Text4(%1)").arg(i); }
QString periodOption(int i) { return QStringLiteral("Option1(%1)").arg(i); }

// List columns at design size, twips: code, name.
const int kColumns[] = {1000, 2500};

// Typing limits of the code and name boxes; the name's check on leaving uses the model's
// kNameCheckBytes.
constexpr int kCodeBytes = 5;
constexpr int kNameBytes = 20;

}  // namespace

TaxInsScreen::TaxInsScreen() : CodeBoxScreen(taxInsForm()) {
  auto* heading = form_->control<QLabel>("Label44");
  heading->setAlignment(Qt::AlignCenter);
  heading->setFrameShape(QFrame::Box);
  auto* eco = form_->control<QGroupBox>("Frame4");
  eco->setFlat(true);
  eco->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin-top: 0; }"));
  // The three rate options stay in the form table but are never shown.
  for (const char* name : {"Option5", "Option6", "Option7"}) form_->control(QString::fromLatin1(name))->hide();
  bindFlow(kTaxInsProgram, taxInsLayoutList(), kTaxInsLayoutWithFont);
  bindBoxes();
  platform::forms::onEvent(form_->control("Label2"), QEvent::MouseButtonDblClick, [this] {
    if (printForm) printForm(*form_);
  });
}

bool TaxInsScreen::start() {
  if (!frame_->start()) return false;
  // load reads the preset list and the weight-tax amounts before the list, Com1 and the chooser
  // are shown from them.
  model_.load();
  showList();
  showWeightTaxList();
  common::showWeightTaxChooser(*form_, model_.chooser());
  showMode();
  frame_->finishLoad();
  common::keepStatusBarCurrent(form_->control<QStatusBar>("StatusBar1"));
  return true;
}

void TaxInsScreen::bindBoxes() {
  auto* code = form_->control<QLineEdit>("Text1");
  auto* name = form_->control<QLineEdit>("Text5");
  common::limitBytes(code, kCodeBytes, common::BoxInput::Digits);
  common::limitBytes(name, kNameBytes);

  // The keyboard ring: code → name → months → weight tax → insurance → name.
  using Step = platform::forms::ChainStep;
  // Each step names a box, the next box and the previous one: month 6 goes on to month 7 and back
  // to month 5, month 12 on to Com1, and the last premium on to the name box. Text1 and Text5 have
  // no previous step.
  std::vector<Step> ring{{"Text1", "Text5", {}}, {"Text5", month(1), {}}};
  for (int i = 1; i <= TaxPresetLedger::kMonths; ++i)
    ring.push_back({month(i), i < TaxPresetLedger::kMonths ? month(i + 1) : "Com1", i > 1 ? month(i - 1) : "Text5"});
  ring.push_back({"Com1", premium(1), month(TaxPresetLedger::kMonths)});
  for (int i = 1; i <= TaxPresetLedger::kPeriods; ++i)
    ring.push_back({premium(i), i < TaxPresetLedger::kPeriods ? premium(i + 1) : "Text5",
                    i > 1 ? premium(i - 1) : "Com1"});
  new platform::forms::FocusChain(*form_, ring);

  // Com1 takes the amount binding with the boxes, formatted Yen where the ledger screen's amount
  // box uses YenZero.
  QStringList amounts{"Com1"};
  for (int i = 1; i <= TaxPresetLedger::kMonths; ++i) amounts << month(i);
  for (int i = 1; i <= TaxPresetLedger::kPeriods; ++i) amounts << premium(i);
  for (const QString& box : amounts) {
    // Com1 is no QLineEdit, so only the boxes are right-aligned, while every entry gets the
    // binding.
    if (auto* edit = form_->control<QLineEdit>(box)) edit->setAlignment(Qt::AlignRight);
    common::bindAmountBox(form_->control(box), common::fmt::Yen);
  }

  // Each entry into the name box selects with flag 1.
  onEntry(name, [name] { common::SelSet(name, 1); });
  auto* rules = new platform::forms::LeaveRules(form_.get());
  bindCodeBox(code, *rules);
  // The model cuts an overlong name and the box takes the result; nothing here moves the focus.
  rules->onLeave(name, [this, name] {
    model_.name = name->text();
    model_.leaveName();
    name->setText(model_.name);
  });

  // A change in the chooser rebuilds the model's weight-tax text and list, then the chooser and
  // Com1's items are shown again from them.
  common::bindWeightTaxChooser(*form_, model_.chooser(), [this] {
    model_.Jyu_List_p();
    common::showWeightTaxChooser(*form_, model_.chooser());
    showWeightTaxList();
  });
  // A clicked period option sets period to its 1-based index; showBoxes sets the options back from
  // it.
  for (int i = 1; i <= TaxPresetLedger::kPeriods; ++i)
    connect(form_->control<QRadioButton>(periodOption(i)), &QRadioButton::clicked, this,
            [this, i] { model_.period = i; });
}

void TaxInsScreen::collect() {
  model_.code = form_->control<QLineEdit>("Text1")->text();
  model_.name = form_->control<QLineEdit>("Text5")->text();
  for (int i = 1; i <= TaxPresetLedger::kMonths; ++i)
    model_.months[size_t(i - 1)] = form_->control<QLineEdit>(month(i))->text();
  // currentText is the editable combo's text, typed or chosen.
  model_.weightTax = form_->control<QComboBox>("Com1")->currentText();
  for (int i = 1; i <= TaxPresetLedger::kPeriods; ++i)
    model_.premiums[size_t(i - 1)] = form_->control<QLineEdit>(premium(i))->text();
}

void TaxInsScreen::showBoxes() {
  form_->control<QLineEdit>("Text1")->setText(model_.code);
  form_->control<QLineEdit>("Text5")->setText(model_.name);
  for (int i = 1; i <= TaxPresetLedger::kMonths; ++i)
    form_->control<QLineEdit>(month(i))->setText(model_.months[size_t(i - 1)]);
  form_->control<QComboBox>("Com1")->setEditText(model_.weightTax);
  for (int i = 1; i <= TaxPresetLedger::kPeriods; ++i) {
    form_->control<QLineEdit>(premium(i))->setText(model_.premiums[size_t(i - 1)]);
    platform::forms::setOption(form_->control<QRadioButton>(periodOption(i)), model_.period == i);
  }
}

void TaxInsScreen::showWeightTaxList() {
  auto* combo = form_->control<QComboBox>("Com1");
  combo->clear();
  combo->addItems(model_.weightTaxList);
  // Clearing the index stops addItems' first item from showing, so Com1 shows the model's amount
  // even when no item matches it.
  combo->setCurrentIndex(-1);
  combo->setEditText(model_.weightTax);
}

void TaxInsScreen::showList() {
  platform::forms::fillGrid(list_, model_.presets());
  list_->setVisible(model_.listShown());
  setListColumns();
}

std::span<const int> TaxInsScreen::listColumnTwips() const { return kColumns; }

int runTaxIns(int argc, char** argv) {
  // The program key is fixed here, so no key lookup can fail.
  return common::runScreenProgram(argc, argv, kTaxInsProgram, [] { return std::make_unique<TaxInsScreen>(); });
}

}  // namespace ledgers
