#include "documents/vehiclelookup.h"

#include "documents/lookup_view.h"
#include "pickers/pickcontext.h"

namespace documents {

QString lookUpVehicle() {
  pickers::PickContext& pick = pickers::pickContext();
  pick.Win_Mode = QStringLiteral("car");
  pick.Win_Ret.clear();
  showLookup(garageCertLookup());
  return pick.Win_Ret;
}

}  // namespace documents
