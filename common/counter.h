#pragma once
// The number counters of the settings table: an ini key holding the NEXT
// number as plain decimal text, shown with at least six digits.
#include <QString>

#include <functional>

#include "common/settingcatalogue.h"
#include "common/values.h"
#include "platform/db.h"

namespace common {

// The counter's value (N_chk of its text; 0 when the key has no row). Throws DbError.
Number readCounter(platform::Database& db, IniKey key);
// Stores `next` as plain decimal digits, adding the row when the key has
// none. Throws DbError; run it inside the transaction of the change it belongs to.
void writeCounter(platform::Database& db, IniKey key, const Number& next);
// Moves the counter on by one inside the caller's transaction and returns
// the number it held. Its text must be a number ("042" moves on to 43): an
// empty text, a missing key or any other text throws DbError 13
// "型が一致しません。" and nothing is written.
Number advanceCounter(platform::Database& db, IniKey key);
// The first number from `from` on that `isTaken` says is not stored: where a
// new record met a stored number, its counter moves past every one after it.
Number firstFreeNumber(Number from, const std::function<bool(const Number&)>& isTaken);
// "000000" form: at least six digits, longer numbers keep all of theirs.
QString slipNumberText(const Number& number);

}  // namespace common
