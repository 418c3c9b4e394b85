#pragma once
// Binds the registration-certificate frame of the purchase screen to its
// model: limits (typed input only, so a value put in by the program is never
// cut), alignment, tips and fixed lists; focus, Up / Down / Enter, changes
// and leaves passed to RegData; the maker label's click; the car-name list.
#include <QObject>

namespace platform::forms {
class Form;
}

namespace purchase {

class RegData;

// The car-name combo shows these names.
void showCarNames(platform::forms::Form& form, const QStringList& names);

void bindRegData(platform::forms::Form& form, RegData& reg);

}  // namespace purchase
