#pragma once
// Text that always shows whole: a label, text box or button whose text is wider than
// the box draws it in a smaller font, just small enough, rather than cutting
// its leading or trailing characters. The font the table or the geometry
// gives the control stays its nominal font: the control returns to it as soon
// as the text fits again.
#include <QFont>
#include <QWidget>

namespace platform::forms {

// Keeps the text of a QLabel, a QLineEdit, a date box or a QPushButton (a
// caption the user gives it) whole from now on.
void fitTextToWidth(QWidget* control);
// The font the control is given (before any fitting).
QFont nominalFont(const QWidget* control);
// The width, in pixels, the control has for its text.
int textRoom(const QWidget* control);
// `nominal`, or the largest smaller size in which `text` fits `room` pixels.
QFont fittedFont(const QString& text, const QFont& nominal, int room);
// The widest line of `text` in `font`, in pixels (rounded up).
int textWidth(const QString& text, const QFont& font);

}  // namespace platform::forms
