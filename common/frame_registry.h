#pragma once
// The system's own registry values (application "KTW", section "Dolka53"),
// as the frame reads and writes them.
#include <QString>

namespace common {

inline const QString kRegApp = QStringLiteral("KTW");
inline const QString kRegSection = QStringLiteral("Dolka53");
inline const QString kVersion = QStringLiteral("5.3");

QString regGet(const QString& key);
void regSave(const QString& key, const QString& value);

}  // namespace common
