#pragma once
// The control table of the parking-space certificate screen
// "自動車保管場所証明申請書": the button row, the tab strip and its two pages
// at one place, each page laid out like its police form.
#include "platform/forms.h"

namespace documents {

inline const QString kGarageCertTitle = QStringLiteral("自動車保管場所証明申請書");

platform::forms::FormSpec garageCertForm();

}  // namespace documents
