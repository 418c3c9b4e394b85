#pragma once
// The system's own registry values (application "KTW", section "Dolka53"),
// as the frame reads and writes them.
#include <QString>

namespace common {

inline const QString kRegApp = QStringLiteral("KTW");
inline const QString kRegSection = QStringLiteral("Dolka53");
inline const QString kVersion = QStringLiteral("5.3");

QString regGet(const QString& key);
// False when the value could not be written.
bool regSave(const QString& key, const QString& value);
// A write whose loss matters: a failure shows error 75 with the key in the
// "<procedure> ﾌﾟﾛｼｰｼﾞｬｰ" box. False when it failed.
bool regSaveReported(const QString& key, const QString& value, const QString& procedure);

}  // namespace common
