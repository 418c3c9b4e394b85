#pragma once
// Display formats of report fields: numbers ("#,##0", "#,###", "##",
// "0.00", with literal text around them) and dates ("yyyy/mm/dd",
// "yy/mm/dd", "yyyy年m月d日"). A value the format cannot read (a text that
// is not a number under a number format, not a date under a date format)
// prints unchanged; a Null prints empty.
#include <QString>
#include <QVariant>

#include <optional>

namespace platform::report {

QString formatForDisplay(const QVariant& value, const QString& format);

// The value as a number: numbers, and texts holding one (blanks around it
// and thousands separators allowed). nullopt otherwise.
std::optional<double> numericValue(const QVariant& value);

}  // namespace platform::report
