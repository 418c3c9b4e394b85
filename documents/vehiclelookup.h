#pragma once
// The document lookup window asked for a vehicle of the sister product's
// database (mode "car").
#include <QString>

namespace documents {

// Shows the lookup window modally; the picked vehicle's code, empty when
// nothing was picked.
QString lookUpVehicle();

}  // namespace documents
