#pragma once
// Control-table rows for the pick-up windows' forms.
#include "platform/forms.h"

namespace pickers {

platform::forms::Control controlRow(const QString& name, platform::forms::Kind kind, int left, int top,
                                    int width, int height, const QString& caption = {},
                                    const QString& parent = {}, int tabIndex = -1);

}  // namespace pickers
