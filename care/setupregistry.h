#pragma once
// The registry defaults of an installation (application "KTW"): Reg_DelP
// removes every key setup owns, Reg_MakeP writes them all afresh. Neither
// catches errors: a key that cannot be written throws CareError.
#include <QString>
#include <QStringList>

#include "care/setupcontext.h"

namespace care {

inline const QString kRegApp = QStringLiteral("KTW");
inline const QString kRegSection = QStringLiteral("Dolka53");

// Registry settings that setup reads, all in section Dolka53 unless given.
QString setupSetting(const QString& key);
QString setupSetting(const QString& section, const QString& key);
void saveSetupSetting(const QString& section, const QString& key, const QString& value);

// The keys of section Dolka53 that Reg_DelP removes.
const QStringList& ownedRegistryKeys();

// The maker's web folder (registry `MakerWebFolder`; the value stays when
// setup rewrites its defaults), as a plain http and as an https address,
// each ending in "/".
QString makerWebFolderHttp();
QString makerWebFolderHttps();
// The maker's support mail address.
QString makerMailAddress();

// Settings setup writes only where they are blank, so that a value set for
// this office stays: the maker's web folder, the address of setup's release
// file (`SetupReleaseUrl`; a web address, or a file name in the program
// folder), the backup archive password (`ZipPassword`) and the maker's mail
// endpoints of the order mail (`OrderPopServer`, `OrderPopPort`,
// `OrderSmtpServer`, `OrderSmtpPort`, `OrderMailAccount`, `OrderMailTo`,
// `OrderMailPassword`).
void writeKeptDefaults();
// The address of setup's release file: registry `SetupReleaseUrl`, or the
// file beside the programs while that is blank. A web address stays as it
// is; a file name is taken in the program folder `programFolder`.
QString releaseFileAddress(const QString& programFolder);

void Reg_DelP();
// Writes every key but the two that say the installation is complete
// (`AppPrgPath`, `AppPath`): those wait for recordSetupDone.
void Reg_MakeP(const SetupContext& context);
// Records the installation as done, once its databases are complete: until
// then the launcher starts setup again and setup builds the databases anew.
void recordSetupDone(const SetupContext& context);

}  // namespace care
