#pragma once
// `envsettings1` "環境設定処理１": the general settings, the defaults a new
// slip starts with, the estimate sheet's options, the selling company of the
// order sheet and the two document counters, on the environment window.
#include <memory>

#include "settings/environmentwindow.h"
#include "settings/settingsmodel.h"

namespace settings {

EnvironmentDesign envSettings1Design();
// The key table, the check of the two tax-kind names and the fee totals.
std::unique_ptr<SettingsModel> envSettings1Model();

}  // namespace settings
