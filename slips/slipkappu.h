#pragma once
// The instalment flag a new slip or a taken-over vehicle starts with: ini
// Syokiti_Kappu read as a yes/no ("True", "False", or a number where any but
// 0 is yes). Nothing for any other text; each caller says so in its own box.
// New_p and the take-overs read the setting only through this routine.
#include <optional>

namespace slips {

std::optional<bool> kappuDefault();

}  // namespace slips
