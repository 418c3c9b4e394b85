#pragma once
// The main menu's 36 program slots in three groups, as the menu, the menu
// registration and setup all use them. A slot's program key is at the same
// time the name of its program file and the registry key of its caption.
#include <QString>

#include "common/settingcatalogue.h"

#include <array>
#include <vector>

namespace common {

struct MenuSlot {
  int group = 0;           // 1 見積・注文処理, 2 在庫処理, 3 マスター処理
  int column = 0;          // 1 or 2
  int row = 0;             // 1 to 6
  QString key;             // program key
  QString defaultCaption;  // the caption setup gives the slot; empty: none
  QString itemCaption;     // the business-menu item; empty: the slot has none

  // "h0111": h0, group, column, row.
  QString buttonName() const;
  // "m0111": the business-menu item with the button's digits.
  QString itemName() const;
  // The slot's two digits within its group ("11" … "26").
  QString digits() const;
};

inline constexpr int kGroupCount = 3;
inline constexpr int kSlotsPerGroup = 12;

// The 36 slots, group by group, each group column 1 rows 1-6, then column 2.
const std::array<MenuSlot, kGroupCount * kSlotsPerGroup>& menuSlots();
// The slots of one group (1-3), in the order above.
std::vector<const MenuSlot*> groupSlots(int group);
// The slot of a program key or button name; nullptr when there is none.
const MenuSlot* slotOfKey(const QString& key);
const MenuSlot* slotOfButton(const QString& buttonName);

// menu1bc … menu3bc: the registry key of a group's button colour.
RegKey groupColourKey(int group);
// "見積・注文処理", "在庫処理", "マスター処理".
QString groupTitle(int group);

// The business-menu items of a group in their order; an empty text stands
// for a separator line.
struct BusinessMenu {
  QString name;                   // "m0100"
  QString caption;                // "見積注文処理(&N)"
  std::vector<QString> itemKeys;  // program keys; "" = separator
};
const std::array<BusinessMenu, kGroupCount>& businessMenus();

}  // namespace common
