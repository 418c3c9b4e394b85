#pragma once
// The consumption-tax rate of a date.
#include <QDate>
#include <QVariant>

#include "common/values.h"

namespace common {

// Tax kinds of a vehicle.
namespace taxkind {
constexpr int Ordinary = 1, Welfare = 2;
}

// The rate for a calendar day: 0 for a welfare vehicle (kind 2, whatever the
// date); otherwise 0.05 before 2014/04/01, 0.08 before 2019/10/01, then 0.1.
// Every kind other than 2 counts as ordinary. An invalid day is treated like
// a value that is not a date (below).
Number Zeiritu(const QDate& day, int kind);
// The same for a date-and-time, a date or a date text ("yyyy/MM/dd", with an
// optional time). A value that is not a date shows the value followed by
// " 日付不明" and gives 0.
Number Zeiritu(const QVariant& value, int kind);

}  // namespace common
