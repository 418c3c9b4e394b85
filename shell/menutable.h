#pragma once
// The menu's 36 slots, as the menu and the menu registration read them: the
// one table in common/menutable.h.
#include "common/menutable.h"

namespace shell {

using common::BusinessMenu;
using common::businessMenus;
using common::groupColourKey;
using common::groupSlots;
using common::groupTitle;
using common::kGroupCount;
using common::kSlotsPerGroup;
using common::MenuSlot;
using common::menuSlots;
using common::slotOfButton;
using common::slotOfKey;

}  // namespace shell
