#pragma once
// The system's own registry values (application "KTW"), read and written by
// the settings catalogue's keys (common/settingcatalogue.h); each key knows
// its section, "Dolka53" for most.
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "common/settingcatalogue.h"

namespace common {

inline const QString kRegApp = QStringLiteral("KTW");
inline const QString kVersion = QStringLiteral("5.3");

QString regGet(RegKey key);
// False when the value could not be written.
bool regSave(RegKey key, const QString& value);
// A write whose loss matters: a failure shows error 75 with the key in the
// "<procedure> ﾌﾟﾛｼｰｼﾞｬｰ" box. False when it failed.
bool regSaveReported(RegKey key, const QString& value, const QString& procedure);
// Removes the key; true when it is gone (also when it was never there).
bool regDelete(RegKey key);
// Several keys at once, each set to its value or removed (nothing): the
// keys of one section reach its file together, in one write. False when a
// section's file could not be written; the sections before it were.
using RegChange = std::pair<RegKey, std::optional<QString>>;
bool regChange(const std::vector<RegChange>& changes);

// A member of a catalogued family: `member` is the menu slot's program key
// (MenuCaption) or the program key with its letter (WindowGeometry).
QString regGet(RegFamily family, const QString& member);
bool regSave(RegFamily family, const QString& member, const QString& value);
bool regDelete(RegFamily family, const QString& member);
RegSection sectionOf(RegFamily family);

// Whether the main section's file is one the store can read (see
// platform::settingsReadable), and which file that is, for messages.
bool mainSectionReadable();
QString mainSectionFile();

}  // namespace common
