#include "common/frame_variant.h"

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

}  // namespace common
