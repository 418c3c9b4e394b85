#pragma once
// Work that may wait long for another program (a database file another
// program is writing) runs on a thread of its own, so that the program's
// windows keep painting meanwhile. Once it has taken longer than a moment,
// a small notice over the active window says what the program waits for,
// the pointer is the hourglass, and the program's other windows take no
// click, key or close until the work is done; then all of it goes. A
// program without a window on the screen just waits.
//
//   platform::waitWithNotice("…待っています。", [&] { db = openWhenFree(path); });
#include <QString>

#include <functional>

namespace platform {

// Runs `work` and returns when it is done; what it throws is thrown here.
void waitWithNotice(const QString& notice, const std::function<void()>& work);

// The same for work that the program announces in a window of its own (the
// compaction's progress window), which the caller has put on the screen,
// modal to the program and refusing its close box: the work runs on a
// thread of its own and the windows keep painting from the start; no notice
// of this routine's is shown.
void waitPainting(const std::function<void()>& work);

}  // namespace platform
