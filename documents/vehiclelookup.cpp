#include "documents/vehiclelookup.h"

namespace documents {

// Until the lookup window is in the program, no vehicle is picked.
QString lookUpVehicle() { return QString(); }

}  // namespace documents
