#pragma once
// The menu handshake as the menu keeps it: registry "Start" carries the key
// of the program being started, "Rreturn" is "Menu" while no screen started
// from the menu runs, else the key of that screen.
#include <QString>

namespace shell::handshake {

inline const QString kIdleStart = QStringLiteral("Start");
inline const QString kIdleReturn = QStringLiteral("Menu");

QString start();
QString rreturn();
// True while no screen started from the menu runs (Rreturn is exactly "Menu").
bool idle();
// Start := key, Rreturn := key. A value that cannot be written shows the
// "<procedure> ﾌﾟﾛｼｰｼﾞｬｰ" box (error 75) and gives false: the program to be
// started would otherwise read the value before it and refuse to run.
bool setStart(const QString& key, const QString& procedure);
bool setRreturn(const QString& key, const QString& procedure);
// Back to idle: Start := "Start", Rreturn := "Menu".
void reset();
// The same, a failed write shown in the procedure box of `procedure`; false
// (and Rreturn left alone) when a write failed.
bool resetReported(const QString& procedure);

}  // namespace shell::handshake
