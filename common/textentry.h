#pragma once
// What the input boxes do on entry and on Enter, and how much they take.
#include <QKeyEvent>
#include <QWidget>

class QLineEdit;

namespace common {

// Places the caret in a text box, the edit part of a combo box or a
// multi-line box: flag 0 selects the whole text; any other flag puts the caret
// after the last character with nothing selected. Other widgets are left alone.
void SelSet(QWidget* box, int flag);

// A key press of Enter (character code 13) becomes 0, so that no box takes it;
// other codes pass unchanged.
void EnterCut(int& keyAscii);
// The same for a Qt key press: true for Return or Enter, which the caller's
// event filter then swallows.
bool EnterCut(const QKeyEvent* event);

// The box takes at most `bytes` bytes of Shift-JIS as typed or pasted: what
// is inserted is cut to the longest beginning that fits, the text around it
// stays. Texts the program sets are not cut.
void limitBytes(QLineEdit* box, int bytes);

}  // namespace common
