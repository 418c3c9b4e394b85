#pragma once
// The main menu's factory assignment: one registry key per program button
// (the program key, holding the caption) and one colour key per group.
// Neither routine catches errors: a key that cannot be written throws CareError.
#include <QString>

#include <vector>

namespace care {

struct MenuSlot {
  int group;           // 1 to 3
  int slot;            // 11 to 16, 21 to 26
  QString programKey;
  QString caption;     // empty: setup gives the slot no caption
};

// The 36 slots in button order.
const std::vector<MenuSlot>& menuSlots();
// The colour key of a group ("menu1bc") and setup's colour for it.
QString menuColourKey(int group);
QString menuColour(int group);

void Menu_DelP();
void Menu_MakeP();

}  // namespace care
