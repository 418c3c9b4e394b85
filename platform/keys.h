#pragma once
// Windows virtual-key numbers, as stored in settings (help key "112"), and
// the Qt keys they stand for.
#include <Qt>

namespace platform {

namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Escape = 27, Space = 32, PageUp = 33,
              PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
              Insert = 45, Delete = 46, F1 = 112, F12 = 123;
}

// Qt key for a virtual-key number; Qt::Key_unknown when there is none.
Qt::Key qtKeyFromVk(int vk);
// Virtual-key number for a Qt key; 0 when there is none.
int vkFromQtKey(int qtKey);
// Whether a Qt key is one of F1–F12, the keys that stand for a form's buttons.
bool isFunctionKey(int qtKey);

}  // namespace platform
