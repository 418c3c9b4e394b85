#pragma once
// Amount boxes, as every screen with one handles them: on entry the box shows
// its number as plain digits, all selected; on leaving it shows the number in
// the screen's display format, while a text that is no number stays as typed
// (and counts 0). The value stored is the box's number in whole yen.
#include <QString>
#include <QStringView>
#include <QVariant>

class QWidget;

namespace common {

// The text on entry: N_chk of the box as plain digits ("24,600" → "24600";
// empty or no number → "0").
QString amountOnEntry(const QString& text);
// The text on leaving: the number in `pattern` ("#,###": 3700 → "3,700", 0 →
// ""); an empty box or a text that is no number is returned unchanged.
QString amountOnLeave(const QString& text, QStringView pattern);
// What the box stores: its number in whole yen (a half away from zero); 0 for
// a text that is no number or an amount beyond the stored range.
QVariant amountToStore(const QString& text);

// The two handlers on a text box or an editable combo box: entry and leave as
// above, the leave formatted in `pattern`.
void bindAmountBox(QWidget* box, QStringView pattern);

}  // namespace common
