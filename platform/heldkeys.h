#pragma once
// A key held down acts where it was pressed. The keyboard repeats a held key;
// those repeats reach the window that took the key's first press, and no
// other: a question box, a pick window or a dialog that the first press
// opened answers only keys pressed while it shows, so a clerk who holds
// Enter on 削除 sees the question instead of the repeat answering it.
// A function key stands for a button and acts once however long it is held;
// a button held by Enter or Space is pressed once.
// Within the window that took the press other keys repeat as before (a held
// arrow or Enter still walks through the boxes). A repeat is told by its mark
// and, where the window system leaves the mark off because the focus moved
// to another window, by its release and press sharing one time stamp.
class QCoreApplication;
class QEvent;
class QObject;

namespace platform {

// The rule itself: true when `event`, on its way to `receiver`, is the repeat
// of a held key that must not act there. An application filter installed
// after the rule's sees keys before it (the last installed is called first):
// one that acts on keys (a form's key preview) asks the rule first.
bool dropHeldKey(QObject* receiver, QEvent* event);

// Installs the rule on the application, once; every program's application
// object calls it.
void installHeldKeyRule(QCoreApplication& app);

}  // namespace platform
