#pragma once
// The registry defaults of an installation (application "KTW"): Reg_DelP
// removes every key setup owns, Reg_MakeP writes them all afresh. Neither
// catches errors: a key that cannot be written throws CareError.
#include <QString>

#include <vector>

#include "care/setupcontext.h"
#include "common/settingcatalogue.h"

namespace care {

using common::RegKey;

// Registry settings as setup reads and writes them: a write that fails throws CareError.
QString setupSetting(RegKey key);
void saveSetupSetting(RegKey key, const QString& value);
void saveSetupSetting(common::RegFamily family, const QString& member, const QString& value);
// Deletes a key that holds more than blanks; a missing or blank key stays.
void deleteFilled(RegKey key);
void deleteFilled(common::RegFamily family, const QString& member);

// The keys of section Dolka53 that Reg_DelP removes, in the catalogue's order.
const std::vector<RegKey>& ownedRegistryKeys();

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
// (`AppPrgPath`, `AppPath`): those wait for recordSetupDone. On a run that
// keeps the databases (`keepDatabases`), `AppPath` stays as it is meanwhile:
// a run stopped half-way (killed, the power lost) then has the launcher
// start setup again, which finds the installation and finishes without
// offering to replace the dealer's databases.
void Reg_MakeP(const SetupContext& context, bool keepDatabases = false);
// Records the installation as done, once its databases are complete: until
// then the launcher starts setup again and setup builds the databases anew.
// Also ends the launcher's hand-over (`SetUp` "True" becomes "False").
void recordSetupDone(const SetupContext& context);

}  // namespace care
