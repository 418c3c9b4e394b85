#pragma once
// A form's label: a caption, or a text the screen shows (a figure, the title
// with the mode's colour). Its background may be a colour of its own, filled
// by the label itself rather than through its palette: a new palette is told
// to the label and worked out again, and a title that changes colour with the
// mode would pay that on every key that changes the mode.
#include <QLabel>

namespace platform::forms {

QLabel* makeFormLabel(const QString& caption, QWidget* parent);

// Fills a label made by makeFormLabel with `colour` under its text, over the
// whole of its place, from now on (the window is no longer painted under it).
// Setting the colour it already shows costs nothing. A label of any other kind
// takes the colour through its palette.
void fillLabel(QWidget* label, const QColor& colour);

}  // namespace platform::forms
