/*
 * Builds the FrameVariant presets by changing a few fields from the struct's defaults; some
 * presets start from another preset.
 */
#include "common/frame_variant.h"

#include "common/dbconn.h"

namespace common {

FrameVariant menuScreenVariant() { return {}; }

FrameVariant purchaseVariant() {
  FrameVariant v;
  v.checks = StartChecks::AllButVersion;
  return v;
}

FrameVariant toolVariant() {
  FrameVariant v;
  v.checks = StartChecks::InstanceAndVersion;
  v.unload = UnloadStep::Nothing;
  v.geometry = false;
  return v;
}

FrameVariant setupVariant() {
  FrameVariant v = toolVariant();
  v.checks = StartChecks::None;
  return v;
}

FrameVariant pickUpVariant() {
  FrameVariant v;
  v.checks = StartChecks::None;
  v.unload = UnloadStep::Nothing;
  v.geometry = false;
  v.refuseCloseBox = false;
  v.helpKey = false;
  return v;
}

FrameVariant menuScreenOpening(const DatabaseSteps& steps) {
  FrameVariant v = menuScreenVariant();
  // steps is captured by value, so the variant can outlive the caller's DatabaseSteps.
  v.openDatabases = [steps] { return openDatabases(steps); };
  v.closeDatabases = [] { F_Close(); };
  return v;
}

}  // namespace common
