#pragma once
// What the input boxes do on entry and on Enter, and how much they take.
#include <QKeyEvent>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace common {

// Places the caret in a text box, the edit part of a combo box or a
// multi-line box: flag 0 selects the whole text; any other flag puts the caret
// after the last character with nothing selected. Other widgets are left alone.
void SelSet(QWidget* box, int flag);
// SelSet for a box just entered. A click that gave the focus puts the caret
// where it landed once the focus is in, so a whole-text selection is made
// again after it: what is typed replaces the entry text (an amount box shows
// "0" on entry). In an amount box the caret at the end is put there again
// too: a click left of a right-aligned "0" would put what is typed before it
// (5000 typed would read 50000).
void SelSetOnEntry(QWidget* box, int flag, Qt::FocusReason reason);

// Puts the focus back into `box`, which refused what it held as it was left,
// once the focus change under way has ended: the box the focus went to is
// entered and left in full, so its own entry and leave rules each run once
// with what they remember (a code box looks up an unchanged code, which
// keeps the other boxes as typed).
void focusBackAfterRefusal(QWidget* box);

// A key press of Enter (character code 13) becomes 0, so that no box takes it;
// other codes pass unchanged.
void EnterCut(int& keyAscii);
// The same for a Qt key press: true for Return or Enter, which the caller's
// event filter then swallows.
bool EnterCut(const QKeyEvent* event);

// A box where at most `limit` characters can be typed, while a longer text
// put there by code (a stored name, a copied preset) is shown whole: the box
// then takes up to that text's length. Texts go in with setTypedLimitedText.
void limitTyping(QLineEdit* box, int limit);
void setTypedLimitedText(QLineEdit* box, const QString& text);

// What a box takes by its own rule: any text, as typed (a name, an
// address, a remark); or digits (a code, a count, a number), where the
// full-width digits of the Japanese input method go in as the digits they are
// ("０１" is "01"), typed, committed, pasted or dropped, before a limit counts
// them. Other characters go in as typed; texts the program sets stay as set.
enum class BoxInput { Text, Digits };

// The box takes at most `bytes` bytes of Shift-JIS as typed or pasted:
// typing stops at the limit; in a text box of the form builder a paste, a
// drop or an input-method commit that does not fit is refused whole with its
// message (elsewhere what is inserted is cut to the longest beginning that
// fits). The text around it stays. Texts the program sets are not cut.
void limitBytes(QLineEdit* box, int bytes, BoxInput input = BoxInput::Text);
// A box of digits without a byte limit (none, or one in characters).
void takeDigits(QLineEdit* box);

}  // namespace common
