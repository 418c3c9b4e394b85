#pragma once
// The control table of the menu window (twips) and the order of the
// controls its geometry scales.
#include <QStringList>

#include "platform/forms.h"

namespace shell {

platform::forms::FormSpec mainMenuSpec();
// The 46 scaled controls, each with its font.
QStringList mainMenuScaledControls();

}  // namespace shell
