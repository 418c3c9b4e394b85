#pragma once
// Colours as the settings store them: a decimal number whose low byte is
// red, then green, then blue (BGR), e.g. "11389668" = RGB(228, 202, 173).
#include <QColor>
#include <QString>

namespace platform {

QColor colourFromBgr(qint64 bgr);
qint64 bgrFromColour(const QColor& colour);
// From the stored text; `fallback` when the text is not a number in range.
QColor colourFromBgrText(const QString& text, const QColor& fallback = QColor());
QString bgrText(const QColor& colour);

// The two desktop colours the screens use.
QColor buttonFaceColour();
QColor toolTipColour();

}  // namespace platform
