#pragma once
// Small routines the pick-up windows share.
#include <QString>
#include <QVariant>

#include "common/values.h"
#include "platform/db.h"

namespace pickers {

// The value an amount box stores: whole yen (a half away from zero), 0 for
// a text that is no number; the caller has checked the range.
QVariant storedAmount(const QString& boxText);
// A field value as an amount text in `pattern` ("#,###", "#0", ...).
QString amountText(const QVariant& value, QStringView pattern);
// An amount box's text in `pattern`; a text that is no number counts 0.
QString boxAmount(const QString& boxText, QStringView pattern);
// The box of a failed routine: the error number, a line break and the
// description, titled "<routine> ﾌﾟﾛｼｰｼﾞｬｰ".
void showRoutineError(const QString& routine, const platform::DbError& error);

}  // namespace pickers
