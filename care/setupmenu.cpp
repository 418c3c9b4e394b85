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

void deleteFilled(const QString& key) {
  if (setupSetting(key).trimmed().isEmpty()) return;
  if (!platform::deleteSetting(kRegApp, kRegSection, key))
    throw CareError{75, QStringLiteral("レジストリーを削除できません。 ") + key};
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

QString menuColourKey(int group) { return common::groupColourKey(group); }

QString menuColour(int group) {
  switch (group) {
    case 1: return QStringLiteral("11389668");
    case 2: return QStringLiteral("11664120");
    default: return QStringLiteral("16777160");
  }
}

void Menu_DelP() {
  forEachKey([](const MenuSlot& s) { deleteFilled(s.programKey); },
             [](int group) { deleteFilled(menuColourKey(group)); });
}

void Menu_MakeP() {
  Menu_DelP();
  forEachKey(
      [](const MenuSlot& s) {
        if (!s.caption.isEmpty()) saveSetupSetting(kRegSection, s.programKey, s.caption);
      },
      [](int group) { saveSetupSetting(kRegSection, menuColourKey(group), menuColour(group)); });
}

}  // namespace care
