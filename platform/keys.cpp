/*
 * Maps Windows virtual-key numbers to Qt keys and back. Letters, digits and function keys are
 * mapped by arithmetic; the rest go through one fixed table that is searched in both directions.
 */
#include "platform/keys.h"

#include <array>
#include <utility>

namespace platform {
namespace {
constexpr std::array<std::pair<int, Qt::Key>, 16> kFixed{{
    {vk::Back, Qt::Key_Backspace}, {vk::Tab, Qt::Key_Tab},        {vk::Return, Qt::Key_Return},
    {vk::Escape, Qt::Key_Escape},  {vk::Space, Qt::Key_Space},    {vk::PageUp, Qt::Key_PageUp},
    {vk::PageDown, Qt::Key_PageDown}, {vk::End, Qt::Key_End},     {vk::Home, Qt::Key_Home},
    {vk::Left, Qt::Key_Left},      {vk::Up, Qt::Key_Up},          {vk::Right, Qt::Key_Right},
    {vk::Down, Qt::Key_Down},      {vk::Insert, Qt::Key_Insert},  {vk::Delete, Qt::Key_Delete},
    {16, Qt::Key_Shift},
}};
}  // namespace

Qt::Key qtKeyFromVk(int code) {
  // The function keys run in a row on both sides, so virtual key F1+3 maps to Qt::Key_F1+3, which
  // is F4, up to F24.
  if (code >= vk::F1 && code <= vk::F1 + 23) return Qt::Key(Qt::Key_F1 + (code - vk::F1));
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return Qt::Key(code);
  for (const auto& [v, k] : kFixed)
    if (v == code) return k;
  return Qt::Key_unknown;
}

int vkFromQtKey(int key) {
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vk::F1 + (key - Qt::Key_F1);
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return key;
  // The keypad Enter has no entry of its own and is stored as Return.
  if (key == Qt::Key_Enter) return vk::Return;
  for (const auto& [v, k] : kFixed)
    if (k == key) return v;
  return 0;
}

// Only F1 to F12 count here, though the mapping above reaches F24.
bool isFunctionKey(int qtKey) { return qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12; }

}  // namespace platform
