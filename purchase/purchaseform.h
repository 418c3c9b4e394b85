#pragma once
// The purchase screen's window as a control table (twips): the title and
// buttons, the vehicle, cost, repair and certificate frames (the second-hand
// intake frame inside the certificate frame), the hidden working fields and
// the status bar.
#include <QStringList>

#include "platform/forms.h"

namespace purchase {

inline constexpr int kPurchaseWidth = 15180;
inline constexpr int kPurchaseHeight = 9960;

platform::forms::FormSpec purchaseForm();

// The controls the resize scales, in the layout order: the first
// kLayoutWithFont have their font scaled too (the picture box and the repair
// grid keep theirs).
const QStringList& layoutOrder();
inline constexpr int kLayoutWithFont = 173;

// The design list of the body-type box, used while the type master is empty.
const QStringList& bodyTypeDesignList();

// Memo height when pictures are off: it takes the picture's place.
inline constexpr int kMemoTallHeight = 4725;

// The repair grid's columns at design size: fixed, name, amount, no1, id.
inline const std::vector<int> kRepairColumns = {100, 1800, 900, 0, 0};

}  // namespace purchase
