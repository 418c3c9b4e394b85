#pragma once
// The three values by which a slip screen asks a pick-up window for a list
// and gets the pick back. One set per running program; they outlive the
// windows and keep their last value until a screen or window sets them.
//
//   pickContext().Win_Mode = "tok";
//   showMasterLookup();
//   if (!pickContext().Win_Ret.isEmpty()) loadCustomer(pickContext().Win_Ret);
#include <QString>

namespace pickers {

struct PickContext {
  QString Win_Mode;  // the request; 窓 leaves the vehicle kind shown ("car" / "sin")
  QString Win_Ret;   // the answer; empty: nothing picked. Input of tokui's "car"
  QString Win_Kin;   // the amount of the master line picked by "op71" / "op72"
};

PickContext& pickContext();
// Tests: all three empty again.
void resetPickContext();

}  // namespace pickers
