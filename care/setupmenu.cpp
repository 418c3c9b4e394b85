#include "care/setupmenu.h"

#include "care/careerror.h"
#include "care/setupregistry.h"
#include "common/menutable.h"
#include "platform/settings.h"

namespace care {
namespace {

// Each group's slots, then its colour key: the order both routines go in.
template <class SlotFn, class ColourFn>
void forEachKey(SlotFn onSlot, ColourFn onColour) {
  for (int group = 1; group <= 3; ++group) {
    for (const MenuSlot& s : menuSlots())
      if (s.group == group) onSlot(s);
    onColour(group);
  }
}

}  // namespace

// Setup's view of the menu's one slot table: group, two digits, key and the
// caption setup gives the slot.
const std::vector<MenuSlot>& menuSlots() {
  static const std::vector<MenuSlot> table = [] {
    std::vector<MenuSlot> out;
    for (const common::MenuSlot& s : common::menuSlots())
      out.push_back({s.group, s.digits().toInt(), s.key, s.defaultCaption});
    return out;
  }();
  return table;
}

QString menuColourKey(int group) { return common::keyName(common::groupColourKey(group)); }

QString menuColour(int group) { return common::fixedDefault(common::groupColourKey(group)); }

void Menu_DelP() {
  forEachKey([](const MenuSlot& s) { deleteFilled(common::RegFamily::MenuCaption, s.programKey); },
             [](int group) { deleteFilled(common::groupColourKey(group)); });
}

void Menu_MakeP() {
  Menu_DelP();
  forEachKey(
      [](const MenuSlot& s) {
        if (!s.caption.isEmpty()) saveSetupSetting(common::RegFamily::MenuCaption, s.programKey, s.caption);
      },
      [](int group) { saveSetupSetting(common::groupColourKey(group), menuColour(group)); });
}

}  // namespace care
