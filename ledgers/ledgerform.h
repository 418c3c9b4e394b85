#pragma once
// The ledger screen's window as a control table: the three-field layout of
// the accessory ledger, the two-field layout of the maker ledger, with each
// program's captions and sizes.
#include "ledgers/ledgerkind.h"
#include "platform/forms.h"

namespace ledgers {

platform::forms::FormSpec ledgerForm(const LedgerKind& kind);

// The controls the proportional resize scales, in order, and how many of
// them (the first ones) have their font scaled.
QStringList ledgerLayoutList(const LedgerKind& kind);
int ledgerLayoutWithFont(const LedgerKind& kind);

}  // namespace ledgers
