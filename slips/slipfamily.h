#pragma once
// The three slip screens (estimate, sale, new car) work on one engine; what
// differs between them is data: their tables, the slip-date column, the
// number counter and a few rules. Everything that depends on the screen is
// read from a SlipFamily, never written as a copy of the code.
#include <QString>
#include <QStringList>

#include "slips/slipvariant.h"

namespace slips {

enum class SlipKind { Estimate = 1, Sale = 2, NewCar = 4 };

// The slip table and its two option-line tables (accessories, special
// equipment) of one kind: either the saved ones or the work ones.
struct SlipTables {
  QString slip;
  QString op1;  // accessory lines
  QString op2;  // special-equipment lines
};

struct SlipFamily {
  SlipKind kind;
  QString programKey;     // "estimate", "salesorder", "newcarentry"
  SlipTables saved;       // mitumori / tyumon / sinsya and their lines
  SlipTables work;        // mit_tmp / tyu_tmp / sin_tmp and their work lines
  QString dateColumn;     // the slip date shown in DTPicker1: mdate / date / sdate
  QString counterKey;     // ini key of the NEXT number: System_DenNo / Sinsya_SDenNo
  SlipVariant amounts;    // where the amounts differ
  // A new slip also carries its own number in sden_no (the new-car record).
  bool newSlipSetsSdenNo = false;
  // A new slip takes the ini value Syokiti_KyokuGaku into yobo3 (the sale).
  bool newSlipSetsCreditLimit = false;
  // The saved tables of every family whose numbers come from the same
  // counter; a tax row under a number belongs to a saved slip of one of them.
  QStringList savedSlipsSharingNumbers;
};

const SlipFamily& estimateFamily();
const SlipFamily& saleFamily();
const SlipFamily& newCarFamily();
// The family of a program key; nullptr for any other key.
const SlipFamily* familyOfProgram(const QString& programKey);

}  // namespace slips
