#pragma once
// The three group frames that the menu and the menu registration share:
// each group's frame, captioned with its title, holding one control a slot.
#include <array>
#include <functional>

#include "platform/forms.h"
#include "shell/menutable.h"

namespace shell {

// Where a screen puts the group frames, twips.
struct GroupFrames {
  std::array<int, kGroupCount> left;
  int top = 0, width = 0, height = 0;
};

// Adds the frames "Frame1" .. "Frame3", each followed by the control that
// `slotControl` makes for each slot of its group, placed inside the frame at
// the slot's stop in the tab order.
void addGroupFrames(platform::forms::FormSpec& f, const GroupFrames& frames,
                    const std::function<platform::forms::Control(const MenuSlot&)>& slotControl);

}  // namespace shell
