#pragma once
// Colours as the settings store them: a decimal number whose low byte is
// red, then green, then blue (BGR), e.g. "11389668" = RGB(228, 202, 173).
#include <QColor>
#include <QString>

#include <initializer_list>

namespace platform {

QColor colourFromBgr(qint64 bgr);
qint64 bgrFromColour(const QColor& colour);
// From the stored text; `fallback` when the text is not a number in range.
QColor colourFromBgrText(const QString& text, const QColor& fallback = QColor());
QString bgrText(const QColor& colour);

// The contrast of two colours as readability is judged (1 to 21; text wants
// at least 4.5).
double contrastRatio(const QColor& a, const QColor& b);
// A text colour readable on every one of `backgrounds`: `preferred` when it
// is, else black or white, whichever reads better.
QColor readableTextOn(const QColor& preferred, std::initializer_list<QColor> backgrounds);

// The two desktop colours the screens use.
QColor buttonFaceColour();
QColor toolTipColour();
// The tool-tip colour as the forms' colour tables hold it (BGR).
qint64 toolTipBgr();

}  // namespace platform
