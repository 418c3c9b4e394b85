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

}  // namespace platform
