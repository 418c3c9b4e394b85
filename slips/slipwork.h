#pragma once
// What a slip screen needs of its work record: the section writers that copy
// a frame of the screen into the one work row, and the few columns that field
// handlers write or read themselves.
#include <QString>
#include <QVariant>

namespace slips {

// The sections in the order the whole slip is written (Writ_p).
enum class SlipSection {
  Head,      // Writ_Head_p: customer code, slip date, rate, vehicle type
  Options,   // Writ_Opt_p: warranty option, instalment flag
  Customer,  // Writ3_p
  UsedCar,   // Writ4_p
  Taxes,     // Writ6_p (then the amounts)
  Fees7,     // Writ7_p (then the amounts)
  Fees8,     // Writ8_p (then the amounts)
  Plan,      // Writ10_p
  Staff,     // Writ12_p
  Recycling, // Writ13_p (then the fees)
  Amounts,   // Writ5_p (then the trade-in)
  TradeIn,   // Writ9_p
  Totals,    // the computed totals of the main recalculation
};

// The order of the full write after its sub-totals.
inline constexpr SlipSection kFullWriteOrder[] = {
    SlipSection::Head,  SlipSection::Options, SlipSection::Customer, SlipSection::UsedCar,
    SlipSection::Taxes, SlipSection::Fees7,   SlipSection::Fees8,    SlipSection::Plan,
    SlipSection::Staff, SlipSection::Recycling};

class SlipWork {
 public:
  virtual ~SlipWork() = default;
  virtual void write(SlipSection section) = 0;
  // A single column of the work row ("tco", "com1", "com2", "co7_1", "chk1", "yobi2").
  virtual void setColumn(const QString& column, const QVariant& value) = 0;
  virtual QVariant column(const QString& column) const = 0;
};

}  // namespace slips
