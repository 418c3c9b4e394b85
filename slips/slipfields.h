#pragma once
// The amount boxes of a slip, named after the slip record's columns: a box of
// a control array is the column of that array and index (`t5_3` is box 3 of
// the amount section), a label is `l` and its number (`l40` the total
// payment), `com3` the weight-tax box and `tax` the slip's consumption-tax
// rate.
#include <QString>
#include <QStringView>

#include <optional>

namespace slips {

// clang-format off
#define DOLKA_SLIP_AMOUNT_FIELDS(X)                                                       \
  /* amounts: price, discount, shop price, options, further amount, fees total,   */      \
  /* cash sale, down payment, deposit, trade-in credit, instalment fee            */      \
  X(t5_1) X(t5_2) X(t5_3) X(t5_4) X(t5_5) X(t5_6) X(t5_7) X(t5_8) X(t5_9) X(t5_10) X(t5_11) \
  /* cost, total payment, profit, included taxes, rate                            */      \
  X(t15) X(l40) X(l43) X(l58) X(l59) X(l60) X(l61) X(l62) X(l63) X(tax)                   \
  /* taxes and insurance, weight tax, their subtotal                              */      \
  X(t6_2) X(t6_3) X(t6_6) X(t6_7) X(t6_8) X(com3) X(l109)                                 \
  /* taxable fees and their total                                                 */      \
  X(t7_1) X(t7_2) X(t7_3) X(t7_4) X(t7_5) X(t7_6) X(t7_7) X(t7_8) X(t7_9) X(t7_10)        \
  X(t7_11) X(t7_12) X(t7_13)                                                              \
  /* non-taxable fees and their total                                             */      \
  X(t8_1) X(t8_2) X(t8_3) X(t8_4) X(t8_5) X(t8_6) X(t8_7) X(t8_8)                         \
  /* recycling fees, fund-management fee                                          */      \
  X(t13_1) X(t13_2) X(t13_3) X(t13_4) X(t13_5)                                            \
  /* trade-in price, remaining loan, recycling deposit, trade-in total            */      \
  X(t9_10) X(t9_11) X(t9_12) X(l38)                                                       \
  /* instalment plan: principal, rate %, count, bonus amount and count,           */      \
  /* first payment and its count, regular payment and its count                   */      \
  X(t10_1) X(t10_2) X(t10_3) X(t10_4) X(t10_5) X(t10_6) X(t10_7) X(t10_8) X(t10_9)
// clang-format on

enum class SlipField {
#define DOLKA_X(name) name,
  DOLKA_SLIP_AMOUNT_FIELDS(DOLKA_X)
#undef DOLKA_X
};

inline constexpr int kSlipFieldCount = 0
#define DOLKA_X(name) +1
    DOLKA_SLIP_AMOUNT_FIELDS(DOLKA_X)
#undef DOLKA_X
    ;

// The column name of a box ("t5_1").
QString columnName(SlipField field);
// The box of a column name, compared without regard to case.
std::optional<SlipField> fieldOfColumn(QStringView column);

}  // namespace slips
