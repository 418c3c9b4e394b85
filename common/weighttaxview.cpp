/*
 * Connects a WeightTaxChooser to a window's named buttons. readWeightTaxChooser copies the ticks
 * and the checked option of each group into the chooser. showWeightTaxChooser copies its ticks,
 * visibility and choices back. bindWeightTaxChooser makes each click of the eight buttons read the
 * form first and then run the caller's callback.
 */
#include "common/weighttaxview.h"

#include <QCheckBox>
#include <QRadioButton>

#include "platform/forms.h"
#include "platform/forms_pickwindow.h"

namespace common {

using Period = WeightTaxChooser::Period;
using Reduction = WeightTaxChooser::Reduction;

namespace {

// A missing control reads as unticked, so an absent option is simply not chosen.
bool on(const platform::forms::Form& form, const char* name) {
  auto* button = form.control<QAbstractButton>(QString::fromLatin1(name));
  return button && button->isChecked();
}

void choose(platform::forms::Form& form, const char* name, bool chosen) {
  if (auto* option = form.control<QRadioButton>(QString::fromLatin1(name))) platform::forms::setOption(option, chosen);
}

void showIf(platform::forms::Form& form, const char* name, bool visible) {
  if (QWidget* w = form.control(QString::fromLatin1(name))) w->setVisible(visible);
}

}  // namespace

void readWeightTaxChooser(const platform::forms::Form& form, WeightTaxChooser& c) {
  c.light = on(form, "Check1");
  c.eco = on(form, "Check2");
  // Options are tested in order, so the earlier checked option wins. When none is checked the
  // result is None.
  c.period = on(form, "Option2")   ? Period::ThreeYears
             : on(form, "Option3") ? Period::TwoYears
             : on(form, "Option4") ? Period::OneYear
                                   : Period::None;
  c.reduction = on(form, "Option5")   ? Reduction::Zero
                : on(form, "Option6") ? Reduction::Half
                : on(form, "Option7") ? Reduction::ThreeQuarters
                                      : Reduction::None;
}

void showWeightTaxChooser(platform::forms::Form& form, const WeightTaxChooser& c) {
  // The two ticks are not null-checked, so both controls must exist on the form.
  form.control<QCheckBox>(QStringLiteral("Check1"))->setChecked(c.light);
  form.control<QCheckBox>(QStringLiteral("Check2"))->setChecked(c.eco);
  showIf(form, "Option4", c.oneYearVisible);
  showIf(form, "Option5", c.zeroVisible);
  showIf(form, "Option6", c.reductionsVisible);
  showIf(form, "Option7", c.reductionsVisible);
  // Each option is set explicitly to true or false, so a choice the chooser cleared is unticked on
  // screen too.
  choose(form, "Option2", c.period == Period::ThreeYears);
  choose(form, "Option3", c.period == Period::TwoYears);
  choose(form, "Option4", c.period == Period::OneYear);
  choose(form, "Option5", c.reduction == Reduction::Zero);
  choose(form, "Option6", c.reduction == Reduction::Half);
  choose(form, "Option7", c.reduction == Reduction::ThreeQuarters);
}

void bindWeightTaxChooser(platform::forms::Form& form, WeightTaxChooser& chooser, std::function<void()> run) {
  // form and chooser are captured by reference and must outlive the connections. The connections
  // end with form, their context object.
  auto click = [&form, &chooser, run = std::move(run)] {
    readWeightTaxChooser(form, chooser);
    run();
  };
  for (const char* name : {"Check1", "Check2", "Option2", "Option3", "Option4", "Option5", "Option6", "Option7"})
    QObject::connect(form.control<QAbstractButton>(QString::fromLatin1(name)), &QAbstractButton::clicked, &form,
                     click);
}

}  // namespace common
