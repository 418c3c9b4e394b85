/*
 * Builds the tax_op window from a form spec and binds its controls to a TaxInsurance model. The
 * view copies the box texts into the model's Boxes with collect before any model call that reads
 * them, and writes the model back with showBoxes and showChooser after any call that changes them.
 * load runs the model's load, fills the preset grid and the weight-tax chooser, and only then lets
 * activate put the slip's row into the boxes. 保存 and 戻る both clear the answer and unload the
 * window; a refused save keeps the window open and moves the focus to the first box holding no
 * number.
 */
#include "pickers/tax_insurance_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "common/amountbox.h"
#include "common/format.h"
#include "common/textentry.h"
#include "common/weighttaxview.h"
#include "platform/forms_pickwindow.h"
#include "platform/forms.h"
#include "platform/forms_focus.h"

namespace pickers {

using platform::forms::PickWindow;
using platform::forms::setUpGrid;
using platform::forms::fillGrid;
using platform::forms::currentRow;
using platform::forms::setOption;
using platform::forms::onEvent;
using platform::forms::afterKey;
using platform::forms::pickWindowForm;

using platform::forms::Kind;
using Period = WeightTaxChooser::Period;
using Reduction = WeightTaxChooser::Reduction;

namespace {

// Control arrays are named with a 1-based index in parentheses, so month(3) is "Text2(3)". Every
// lookup in this file goes through these helpers, which keeps the names in step with the form
// spec.
QString month(int i) { return QStringLiteral("Text2(%1)").arg(i); }
QString premium(int i) { return QStringLiteral("Text4(%1)").arg(i); }
QString periodOption(int i) { return QStringLiteral("Option1(%1)").arg(i); }

constexpr int kColumn = 870;  // twips between the boxes of a row
// Characters that can be typed into the name box; a longer stored or copied
// name is shown whole and the 40-byte rule speaks when the box is left.
constexpr int kNameTyped = 20;

}  // namespace

platform::forms::FormSpec taxInsuranceForm() {
  platform::forms::FormSpec f = pickWindowForm(QStringLiteral("tax_op"), QStringLiteral("Ｗｉｎｄｏｗ処理"), 9405, 6840,
                                               QRect(240, 180, 3000, 360), QStringLiteral("税金 保険 処理"));
  f.controls.push_back(platform::forms::control("保存", Kind::CommandButton, 6960, 120, 1095, 495, "保　存", {}, 40));
  f.controls.push_back(platform::forms::control("ReturnB", Kind::CommandButton, 8160, 120, 1095, 495, "戻る", {}, 41));
  f.controls.push_back(platform::forms::control("Label2", Kind::Label, 240, 690, 8900, 255,
                                  "名称を削除し、保存、をクリックするとレコードは削除されます。"));
  f.controls.push_back(platform::forms::control("Label3", Kind::Label, 240, 1065, 800, 255, "名　称"));
  f.controls.push_back(platform::forms::control("Text5", Kind::TextBox, 1080, 1020, 4320, 315, {}, {}, 0));
  f.controls.push_back(platform::forms::control("Text1", Kind::TextBox, 4560, 690, 840, 315));

  f.controls.push_back(platform::forms::control("Frame1", Kind::Frame, 120, 1440, 5400, 1500, "自動車税"));
  // The twelve month boxes sit six to a row, each under its label. For i = 8, left = 120 + (7 % 6)
  // * 870 = 990 and top = 870, so 8月 sits under 2月.
  for (int i = 1; i <= TaxInsurance::kMonths; ++i) {
    const int left = 120 + ((i - 1) % 6) * kColumn;
    const int top = i <= 6 ? 270 : 870;
    f.controls.push_back(platform::forms::control(QStringLiteral("Label4(%1)").arg(i), Kind::Label, left, top, 840, 240,
                                    QStringLiteral("%1月").arg(i), "Frame1"));
    f.controls.push_back(platform::forms::control(month(i), Kind::TextBox, left, top + 240, 840, 315, {}, "Frame1", i));
  }

  f.controls.push_back(platform::forms::control("Frame2", Kind::Frame, 120, 3030, 5400, 1260, "重量税"));
  // Com1, the 軽 check and the year options are placed inside Frame2. The eco-car check and the
  // reduction options are placed in Frame4, which is itself inside Frame2.
  f.controls.push_back(platform::forms::control("Com1", Kind::ComboBox, 120, 300, 1500, 315, {}, "Frame2", 13));
  f.controls.push_back(platform::forms::control("Check1", Kind::CheckBox, 1740, 300, 600, 300, "軽", "Frame2"));
  f.controls.push_back(platform::forms::control("Option2", Kind::OptionButton, 2400, 300, 780, 300, "３年", "Frame2"));
  f.controls.push_back(platform::forms::control("Option3", Kind::OptionButton, 3240, 300, 780, 300, "２年", "Frame2"));
  f.controls.push_back(platform::forms::control("Option4", Kind::OptionButton, 4080, 300, 780, 300, "１年", "Frame2"));
  f.controls.push_back(platform::forms::control("Frame4", Kind::Frame, 1680, 720, 3600, 420, {}, "Frame2"));
  f.controls.push_back(platform::forms::control("Check2", Kind::CheckBox, 60, 60, 1200, 300, "エコカー", "Frame4"));
  f.controls.push_back(platform::forms::control("Option5", Kind::OptionButton, 1320, 60, 700, 300, "0%", "Frame4"));
  f.controls.push_back(platform::forms::control("Option6", Kind::OptionButton, 2040, 60, 700, 300, "50%", "Frame4"));
  f.controls.push_back(platform::forms::control("Option7", Kind::OptionButton, 2760, 60, 700, 300, "75%", "Frame4"));

  f.controls.push_back(platform::forms::control("Frame3", Kind::Frame, 120, 4380, 5400, 1200, "自賠責保険"));
  // These are the option captions, in the same order as Boxes::premiums. The array must hold
  // kPeriods entries, or the loop reads past its end.
  static const int kMonthsOf[] = {12, 13, 24, 25, 36, 37};
  for (int i = 1; i <= TaxInsurance::kPeriods; ++i) {
    const int left = 120 + (i - 1) * kColumn;
    f.controls.push_back(platform::forms::control(periodOption(i), Kind::OptionButton, left, 300, 840, 300,
                                    QStringLiteral("%1ヶ月").arg(kMonthsOf[i - 1]), "Frame3"));
    // The six premium boxes sit in one row under their options. For i = 6, left = 120 + 5 * 870 =
    // 4470.
    f.controls.push_back(platform::forms::control(premium(i), Kind::TextBox, left, 690, 840, 315, {}, "Frame3", 20 + i));
  }

  f.controls.push_back(platform::forms::control("MSFlexGrid1", Kind::Grid, 5640, 1020, 3645, 4560, {}, {}, 30));
  auto status = platform::forms::control("StatusBar1", Kind::StatusBar, 0, 6540, 9405, 300);
  status.items = QStringList{"CAPS", "NUM", "INS", "SCRL"};
  f.controls.push_back(status);
  return f;
}

// Text1 keeps the preset's code but is never shown. Frame4 loses its border so that the eco-car
// row reads as part of Frame2. The model exists before the binds run, because they capture it.
TaxInsuranceView::TaxInsuranceView(const HostProfile& host, HostLabels& labels, PickContext& pick)
    : PickWindow(taxInsuranceForm()), model_(host, labels, pick) {
  control<QLineEdit>("Text1")->hide();
  common::limitTyping(control<QLineEdit>("Text5"), kNameTyped);
  control<QGroupBox>("Frame4")->setFlat(true);
  control<QGroupBox>("Frame4")->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin-top: 0; }"));
  bindBoxes();
  bindChooser();
  bindButtons();
}

void TaxInsuranceView::bindBoxes() {
  using Step = platform::forms::ChainStep;
  // Each step names a box, the box after it and the box before it. The name leads through months 1
  // to 12 to Com1. Premium 1 steps back to Com1, and premium 6 wraps round to the name. The name
  // box has no previous box.
  std::vector<Step> chain{{"Text5", month(1), {}}};
  for (int i = 1; i <= TaxInsurance::kMonths; ++i)
    chain.push_back({month(i), i < TaxInsurance::kMonths ? month(i + 1) : "Com1", i > 1 ? month(i - 1) : "Text5"});
  for (int i = 1; i <= TaxInsurance::kPeriods; ++i)
    chain.push_back({premium(i), i < TaxInsurance::kPeriods ? premium(i + 1) : "Text5", i > 1 ? premium(i - 1) : "Com1"});
  new platform::forms::FocusChain(form(), chain);

  // All eighteen amount boxes, the months and then the premiums, are aligned right and bound to
  // yen formatting.
  QStringList amountBoxes;
  for (int i = 1; i <= TaxInsurance::kMonths; ++i) amountBoxes << month(i);
  for (int i = 1; i <= TaxInsurance::kPeriods; ++i) amountBoxes << premium(i);
  for (const QString& box : amountBoxes) {
    auto* edit = control<QLineEdit>(box);
    edit->setAlignment(Qt::AlignRight);
    common::bindAmountBox(edit, common::fmt::Yen);
  }

  auto* leaveRules = new platform::forms::LeaveRules(&form());
  auto* name = control<QLineEdit>("Text5");
  // The model gets the typed text first because leaveName works on boxes().name. The box is
  // rewritten only when the name was cut, so a name that was not cut is left as it was typed.
  leaveRules->onLeave(name, [this, name] {
    model_.boxes().name = name->text();
    if (model_.leaveName()) common::setTypedLimitedText(name, model_.boxes().name);
  });

  auto* table = grid("MSFlexGrid1");
  setUpGrid(table, {.fixedWidth = 200, .rowHeight = 240, .headerRow = false});
  // A click copies the preset of the clicked row. After a key, the row is copied only when presets
  // exist, so a key on an empty grid never asks copyPreset for a row that isn't there.
  QObject::connect(table, &QTableView::clicked, &form(), [this](const QModelIndex& cell) { copyPreset(cell.row()); });
  afterKey(table, [this, table] {
    if (!model_.presets().rows.empty()) copyPreset(currentRow(table));
  });
  // The period is stored in the model on the click itself. collect never reads the options, so a
  // click is the only way the user changes the period.
  for (int i = 1; i <= TaxInsurance::kPeriods; ++i)
    QObject::connect(control<QRadioButton>(periodOption(i)), &QRadioButton::clicked, &form(),
                     [this, i] { model_.boxes().period = i; });
}

void TaxInsuranceView::bindChooser() {
  // A change in the chooser runs Jyu_List_p, which can change both the weight-tax list and its
  // text. showChooser then rebuilds Com1 from the model.
  common::bindWeightTaxChooser(form(), model_.chooser(), [this] {
    model_.Jyu_List_p();
    showChooser();
  });
}

void TaxInsuranceView::bindButtons() {
  // collect runs first because Save_p reads the boxes from the model. When the save is refused,
  // the model has already shown its message. focusNoNumber sets the focus only if some box holds
  // no number; for other refusals the focus stays where it was.
  QObject::connect(control<QPushButton>("保存"), &QPushButton::clicked, &form(), [this] {
    collect();
    if (!model_.Save_p()) {
      focusNoNumber();
      return;
    }
    model_.clearAnswer();
    form().unload();
  });
  QObject::connect(control<QPushButton>("ReturnB"), &QPushButton::clicked, &form(), [this] {
    model_.clearAnswer();
    form().unload();
  });
}

// The period and weightTaxList are not read here. They come from the option clicks and the
// chooser.
void TaxInsuranceView::collect() {
  TaxInsurance::Boxes& b = model_.boxes();
  b.code = control<QLineEdit>("Text1")->text();
  b.name = control<QLineEdit>("Text5")->text();
  for (int i = 1; i <= TaxInsurance::kMonths; ++i) b.months[size_t(i - 1)] = control<QLineEdit>(month(i))->text();
  b.weightTax = control<QComboBox>("Com1")->currentText();
  for (int i = 1; i <= TaxInsurance::kPeriods; ++i)
    b.premiums[size_t(i - 1)] = control<QLineEdit>(premium(i))->text();
}

// After a save refused for a text that is no number, the first box holding
// one has the focus, to be corrected.
void TaxInsuranceView::focusNoNumber() {
  // The search runs in focus-chain order, months then Com1 then premiums, so the first bad box the
  // user would tab to is the one that gets the focus.
  QStringList boxes;
  for (int i = 1; i <= TaxInsurance::kMonths; ++i) boxes << month(i);
  boxes << QStringLiteral("Com1");
  for (int i = 1; i <= TaxInsurance::kPeriods; ++i) boxes << premium(i);
  for (const QString& box : boxes) {
    QWidget* w = control<QWidget>(box);
    auto* combo = qobject_cast<QComboBox*>(w);
    // Every box in the list that is not Com1 is one of the QLineEdit month or premium boxes, which
    // is what the static_cast relies on.
    const QString text = combo ? combo->currentText() : static_cast<QLineEdit*>(w)->text();
    if (common::notAnAmount(text)) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void TaxInsuranceView::showBoxes() {
  const TaxInsurance::Boxes& b = model_.boxes();
  control<QLineEdit>("Text1")->setText(b.code);
  common::setTypedLimitedText(control<QLineEdit>("Text5"), b.name);
  for (int i = 1; i <= TaxInsurance::kMonths; ++i) control<QLineEdit>(month(i))->setText(b.months[size_t(i - 1)]);
  for (int i = 1; i <= TaxInsurance::kPeriods; ++i) {
    control<QLineEdit>(premium(i))->setText(b.premiums[size_t(i - 1)]);
    // Each option is set to whether it equals the period, so a period of 0 clears all six.
    setOption(control<QRadioButton>(periodOption(i)), b.period == i);
  }
  // setEditText shows the stored weight-tax text even when that text is not an item of the list.
  control<QComboBox>("Com1")->setEditText(b.weightTax);
}

void TaxInsuranceView::showChooser() {
  common::showWeightTaxChooser(form(), model_.chooser());
  auto* combo = control<QComboBox>("Com1");
  // Clearing the combo also drops its edit text, so the model's weightTax is put back last, after
  // the new list.
  combo->clear();
  combo->addItems(model_.boxes().weightTaxList);
  combo->setEditText(model_.boxes().weightTax);
}

void TaxInsuranceView::copyPreset(int row) {
  // collect first, so that the model holds the texts now on screen when copyPreset fills it from
  // the preset. showBoxes runs whatever copyPreset returns, so on a failure the boxes show the
  // model as it was left.
  collect();
  model_.copyPreset(row);
  showBoxes();
}

// The order matters: model load reads the presets and the weight-tax list, the grid and Com1 are
// filled from them, and then activate fills the boxes with the slip's row or a new name. Finally
// the name box takes the focus.
void TaxInsuranceView::load() {
  model_.load();
  fillGrid(grid("MSFlexGrid1"), model_.presets());
  showChooser();
  model_.activate();
  showBoxes();
  control<QLineEdit>("Text5")->setFocus();
}

}  // namespace pickers
