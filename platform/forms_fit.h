#pragma once
// Text that always shows whole: a label, text box or button whose text is wider than
// the box draws it in a smaller font, just small enough, rather than cutting
// its leading or trailing characters. The font the table or the geometry
// gives the control stays its nominal font: the control returns to it as soon
// as the text fits again.
#include <QFont>
#include <QVariant>
#include <QWidget>

class QTableView;

namespace platform::forms {

// Keeps the text of a QLabel, a QLineEdit, a date box, a list (QComboBox) or
// a QPushButton (a caption the user gives it) whole from now on.
void fitTextToWidth(QWidget* control);
// The font the control is given (before any fitting).
QFont nominalFont(const QWidget* control);
// The width, in pixels, the control has for its text.
int textRoom(const QWidget* control);
// `nominal`, or the largest smaller size in which `text` fits `room` pixels.
QFont fittedFont(const QString& text, const QFont& nominal, int room);
// The widest line of `text` in `font`, in pixels (rounded up).
int textWidth(const QString& text, const QFont& font);
// The font a grid's cell shows `text` in: a date or a number (a slip number,
// an amount) in a column narrower than it, a smaller one, so that it shows
// whole; invalid (the grid's own font) for any other text and for one that
// fits. The room is what the view leaves a cell's text: the column less its
// grid line and the style's margins.
QVariant wholeCellFont(const QTableView& view, int column, const QString& text);

}  // namespace platform::forms
