#pragma once
// `envsettings2` "環境設定処理２": the page layouts of the report families,
// the second-hand goods register's defaults, the parking-space certificate's
// defaults, the buy-back counter and a new purchase's cost items, on the
// environment window.
#include <QString>
#include <QStringList>

#include <memory>

#include "settings/environmentwindow.h"
#include "settings/settingsmodel.h"

namespace settings {

EnvironmentDesign envSettings2Design();
// The key table, the cost amounts' and the contact box's checks and the
// cost-item names' length check.
std::unique_ptr<SettingsModel> envSettings2Model();

// The contact box and its four stored lines: joined up to the first empty
// line; split at the line breaks (nothing when there are more than four).
QString joinContactLines(const QStringList& lines);
std::optional<QStringList> splitContactText(const QString& text);

}  // namespace settings
