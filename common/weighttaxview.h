#pragma once
// The weight-tax chooser on a window's controls of the same names: the ticks
// Check1 軽 and Check2 エコカー, the periods Option2 ３年, Option3 ２年,
// Option4 １年 and the reductions Option5 0%, Option6 50%, Option7 75%.
// Every window with the chooser binds it here; what the chooser gives the
// weight-tax box is the window's own to show.
#include <functional>

#include "common/weighttax.h"

namespace platform::forms {
class Form;
}

namespace common {

// The ticks and options into the chooser.
void readWeightTaxChooser(const platform::forms::Form& form, WeightTaxChooser& chooser);
// The chooser's choices and what it shows or hides onto the controls.
void showWeightTaxChooser(platform::forms::Form& form, const WeightTaxChooser& chooser);
// A click on any of the eight controls reads them into the chooser and runs
// `run` (which runs Jyu_List_p and shows the result).
void bindWeightTaxChooser(platform::forms::Form& form, WeightTaxChooser& chooser, std::function<void()> run);

}  // namespace common
