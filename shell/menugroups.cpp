/*
 * Builds each group's frame from the shared geometry, then takes the caller's control for each
 * slot and sets its parent and tab stop.
 */
#include "shell/menugroups.h"

namespace shell {

using platform::forms::Control;
using platform::forms::Kind;

void addGroupFrames(platform::forms::FormSpec& f, const GroupFrames& frames,
                    const std::function<Control(const MenuSlot&)>& slotControl) {
  for (int group = 1; group <= kGroupCount; ++group) {
    const QString frame = QStringLiteral("Frame%1").arg(group);
    f.controls.push_back(platform::forms::control(frame, Kind::Frame, frames.left[size_t(group - 1)], frames.top,
                                                  frames.width, frames.height, groupTitle(group)));
    for (const MenuSlot* slot : groupSlots(group)) {
      Control c = slotControl(*slot);
      c.parent = frame;
      // Example: group 2, column 3, row 4 gives kSlotsPerGroup + 2*6 + 4 = kSlotsPerGroup + 16.
      c.tabIndex = (group - 1) * kSlotsPerGroup + (slot->column - 1) * 6 + slot->row;
      f.controls.push_back(c);
    }
  }
}

}  // namespace shell
