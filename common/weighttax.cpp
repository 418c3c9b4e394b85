/*
 * Works out the weight-tax choices from the chooser's fields. Jyu_List_p first runs showChoices,
 * which hides options that do not apply and resets a choice that no longer fits. It then fills
 * text from lightAmount or items from the amounts table. The order matters because both lookups
 * read the corrected period and reduction.
 */
#include "common/weighttax.h"

namespace common {

using Period = WeightTaxChooser::Period;
using Reduction = WeightTaxChooser::Reduction;

void WeightTaxChooser::showChoices() {
  oneYearVisible = !light;
  // A light vehicle has no one-year period, so a chosen one is cleared rather than left hidden but
  // still set.
  if (light && period == Period::OneYear) period = Period::None;
  if (!eco) {
    zeroVisible = reductionsVisible = false;
    reduction = Reduction::None;
    return;
  }
  reductionsVisible = true;
  if (period == Period::ThreeYears) {
    zeroVisible = false;
    if (reduction == Reduction::Zero) reduction = Reduction::None;
    return;
  }
  zeroVisible = true;
  // Without a 50% or 75% choice the reduction falls back to 0%. For example, ticking eco while the
  // reduction is None gives Zero.
  if (reduction != Reduction::Half && reduction != Reduction::ThreeQuarters) reduction = Reduction::Zero;
}

QString WeightTaxChooser::lightAmount() const {
  switch (period) {
    case Period::ThreeYears:
      // showChoices has already cleared Zero for three years, so anything other than Half or
      // ThreeQuarters gives 9,900.
      return reduction == Reduction::Half ? "3,700" : reduction == Reduction::ThreeQuarters ? "1,800" : "9,900";
    case Period::TwoYears:
      switch (reduction) {
        case Reduction::Zero: return "5,000";
        case Reduction::Half: return "2,500";
        case Reduction::ThreeQuarters: return "1,200";
        case Reduction::None: return "6,600";
      }
      break;
    default: break;
  }
  // A period of None gives an empty text. OneYear cannot arrive here for a light vehicle because
  // showChoices clears it.
  return QString();
}

QStringList WeightTaxChooser::amounts() const {
  // Per period: 0%, 50%, 75%, no reduction. Three years never has 0%.
  struct Row {
    Period period;
    QStringList zero, half, threeQuarters, none;
  };
  static const Row kTable[] = {
      {Period::ThreeYears,
       {},
       {"7,500", "11,200", "15,000", "18,700", "22,500"},
       {"3,700", "5,600", "7,500", "9,300", "11,200"},
       {"24,600", "36,900", "49,200", "61,500", "73,800"}},
      {Period::TwoYears,
       {"10,000", "15,000", "20,000", "25,000", "30,000"},
       {"5,000", "7,500", "10,000", "12,500", "15,000"},
       {"2,500", "3,700", "5,000", "6,200", "7,500"},
       {"16,400", "24,600", "32,800", "41,000", "49,200"}},
      {Period::OneYear,
       {"5,000", "7,500", "10,000", "12,500", "15,000"},
       {"2,500", "3,700", "5,000", "6,200", "7,500"},
       {"1,200", "1,800", "2,500", "3,100", "3,700"},
       {"8,200", "12,300", "16,400", "20,500", "24,600"}},
  };
  for (const Row& row : kTable) {
    if (row.period != period) continue;
    switch (reduction) {
      // The three-year row has no 0% amounts, so a Zero choice there falls back to the
      // no-reduction row.
      case Reduction::Zero: return row.zero.isEmpty() ? row.none : row.zero;
      case Reduction::Half: return row.half;
      case Reduction::ThreeQuarters: return row.threeQuarters;
      case Reduction::None: return row.none;
    }
  }
  return {};
}

void WeightTaxChooser::Jyu_List_p() {
  showChoices();
  text.clear();
  items.clear();
  if (light) text = lightAmount();
  else items = amounts();
}

}  // namespace common
