#pragma once
// The tax and insurance ledger's window "税金・保険台帳" as a control table.
#include <QStringList>

#include "platform/forms.h"

namespace ledgers {

platform::forms::FormSpec taxInsForm();

// The 46 controls the proportional resize scales, in order; the fonts of
// all but the last (the list) are scaled.
QStringList taxInsLayoutList();
constexpr int kTaxInsLayoutWithFont = 45;

}  // namespace ledgers
