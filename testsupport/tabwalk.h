#pragma once
// A walk round a window with the real Tab and Shift+Tab keys, pressed on the
// widget with the focus, from the focus the window starts with until the focus
// is back there.
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

struct TabWalk {
  QStringList forward;   // the stops Tab reached, in order, ending where it began
  QStringList backward;  // the same for Shift+Tab
  QStringList expected;  // every visible, enabled control that takes the focus by Tab
  QStringList faults;    // what went wrong, one line each; empty: the walk is sound
  // No stop had the focus (no control, or one only the mouse gives it to):
  // the walk began where Tab put it.
  bool startedWithoutFocus = false;
};

// Walks `window` (shown and active, its focus where the clerk meets it) both
// ways. A stop is named by its object name. `tabOrder` (may be empty) is the
// order the window's table gives its stops; the Tab walk must follow it.
TabWalk walkTabs(QWidget& window, const QStringList& tabOrder = {});

}  // namespace testsupport
