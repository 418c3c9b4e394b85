/*
 * Reads and writes the registry settings of an installation and removes the keys setup owns.
 * Writes and deletes go through saveSetupSetting and deleteFilled, which turn a failed registry
 * call into CareError 75 naming the section and key. Reg_MakeP clears the owned keys, then writes
 * the kept defaults where they are blank, then writes each owned key from the catalogue or from
 * computedValues. It leaves AppPrgPath and AppPath to recordSetupDone, which writes both in one
 * change once the databases are complete.
 */
#include "care/setupregistry.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <utility>
#include <vector>

#include "care/careerror.h"
#include "common/frame_registry.h"
#include "platform/settings.h"

namespace care {
namespace {

using common::fixedDefault;
using common::keyName;
using common::RegFamily;

// A file of this name in the program folder makes computedValues write Deve as True. Without it
// Deve is False.
const QString kDeveloperMarker = QStringLiteral("devmarker");

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

[[noreturn]] void cannotDelete(const QString& what) {
  throw CareError{75, QStringLiteral("レジストリーを削除できません。 ") + what};
}

[[noreturn]] void cannotWrite(const QString& what) {
  throw CareError{75, QStringLiteral("レジストリーに書き込めません。 ") + what};
}

// Gives "section\key" text, used only in the CareError message.
QString placeOf(RegKey key) {
  return common::sectionName(common::setting(key).section) + "\\" + keyName(key);
}

QString placeOf(RegFamily family, const QString& member) {
  return common::sectionName(common::sectionOf(family)) + "\\" + member;
}

QString withScheme(const QString& scheme) {
  // If the stored address does not parse or has no host, the catalogue default is used. The scheme
  // is then replaced whatever it was, so a stored https address comes back as http from
  // makerWebFolderHttp, and a missing trailing '/' is added.
  QUrl url(setupSetting(RegKey::MakerWebFolder).trimmed());
  if (!url.isValid() || url.host().isEmpty()) url = QUrl(fixedDefault(RegKey::MakerWebFolder));
  url.setScheme(scheme);
  QString text = url.toString();
  if (!text.endsWith('/')) text += '/';
  return text;
}

// The values Reg_MakeP works out for this installation.
std::vector<std::pair<RegKey, QString>> computedValues(const SetupContext& c) {
  const SetupFolders& f = c.folders;
  const QString stamp = c.timeStamp();
  // The registry gets the https form, while setupini.cpp's ini rows use the http form of the same
  // folder.
  const QString web = makerWebFolderHttps();
  const QString backup = f.backup.trimmed();
  std::vector<std::pair<RegKey, QString>> values = {
      {RegKey::AppDatPath, f.data},
      {RegKey::AppDatTmpPath, f.data + "/tmp"},
      {RegKey::StDate, stamp},
      {RegKey::HanPathName, f.data + "/dolka5.mdb"},
      {RegKey::HanYotPathName, f.data + "/dolka5yot.mdb"},
      {RegKey::ServerPath, f.data.trimmed()},
      {RegKey::ClientPath, f.data.trimmed()},
      {RegKey::BackupPath, backup},
      {RegKey::BackUpCompel, (f.backup + "/Compel").trimmed()},
      {RegKey::BackupTmpPath, backup + "/tmp"},
      {RegKey::BackupUSPath, c.desktop},
      {RegKey::PicturePath, f.data + QStringLiteral("/画像")},
      {RegKey::UserId, c.machine.productId},
      {RegKey::ClientName, c.hostName},
      {RegKey::ScreenHeight, QString::number(c.screenTwips.height())},
      {RegKey::ScreenWidth, QString::number(c.screenTwips.width())},
      {RegKey::Rel, kReleaseStamp},
      {RegKey::RelEnd, kReleaseCode},
      {RegKey::SeibiVer, c.linkVersion},
      {RegKey::Seibi, c.linkFlag},
      {RegKey::BakDate, stamp},
      {RegKey::SetDate, stamp},
      {RegKey::Deve, QFileInfo::exists(f.program + "/" + kDeveloperMarker) ? "True" : "False"},
      {RegKey::WebHelp, web + "53/help/index.html"},
      {RegKey::WebSupport, web + "web/index.html"},
      {RegKey::WebFirstReadUrl, web + "53/fairu/Readme.txt"},
      {RegKey::WebOLDUrl, web},
      {RegKey::WebHelpUrl, web + "53/help/"},
      {RegKey::WebQAUrl, web + "web/QA.html"},
      {RegKey::SupportBagu, web + "web/Bagu.html"},
      {RegKey::SupportProposal, web + "web/Proposal.html"},
      {RegKey::SupportQuestion, web + "web/Question.html"}};
  // Machine facts go after the fixed list, so Reg_MakeP's first-match lookup finds a listed value
  // before a fact of the same key.
  const auto facts = machineFactRows<RegKey>(c.machine);
  values.insert(values.end(), facts.begin(), facts.end());
  return values;
}

}  // namespace

// Reads go straight to common::regGet and never throw. Only writes and deletes are checked.
QString setupSetting(RegKey key) { return common::regGet(key); }

void saveSetupSetting(RegKey key, const QString& value) {
  if (!common::regSave(key, value)) cannotWrite(placeOf(key));
}

void saveSetupSetting(RegFamily family, const QString& member, const QString& value) {
  if (!common::regSave(family, member, value)) cannotWrite(placeOf(family, member));
}

// A blank or missing key is never passed to regDelete, so deleting it twice, or deleting a key
// never written, raises no CareError.
void deleteFilled(RegKey key) {
  if (isBlank(setupSetting(key))) return;
  if (!common::regDelete(key)) cannotDelete(placeOf(key));
}

void deleteFilled(RegFamily family, const QString& member) {
  if (isBlank(common::regGet(family, member))) return;
  if (!common::regDelete(family, member)) cannotDelete(placeOf(family, member));
}

const std::vector<RegKey>& ownedRegistryKeys() {
  static const std::vector<RegKey> keys = [] {
    std::vector<RegKey> out;
    // Owned means every RegKey whose value lies from AppPrgPath to SetDate inclusive. A key the
    // catalogue adds inside that span is deleted by Reg_DelP and rewritten by Reg_MakeP.
    for (int i = int(RegKey::AppPrgPath); i <= int(RegKey::SetDate); ++i) out.push_back(RegKey(i));
    return out;
  }();
  return keys;
}

QString makerWebFolderHttp() { return withScheme(QStringLiteral("http")); }
QString makerWebFolderHttps() { return withScheme(QStringLiteral("https")); }
QString makerMailAddress() { return fixedDefault(RegKey::MailAddress); }

void writeKeptDefaults() {
  // Each of these keys is written only while it is blank, so a value an office has set survives
  // every rerun of setup.
  for (const RegKey key : {RegKey::MakerWebFolder, RegKey::SetupReleaseUrl, RegKey::ZipPassword, RegKey::OrderPopServer,
                           RegKey::OrderPopPort, RegKey::OrderSmtpServer, RegKey::OrderSmtpPort,
                           RegKey::OrderMailAccount, RegKey::OrderMailTo, RegKey::OrderMailPassword})
    if (isBlank(setupSetting(key))) saveSetupSetting(key, fixedDefault(key));
}

QString releaseFileAddress(const QString& programFolder) {
  QString address = setupSetting(RegKey::SetupReleaseUrl).trimmed();
  if (address.isEmpty()) address = fixedDefault(RegKey::SetupReleaseUrl);
  // An address containing "://" is used as it stands, and so is an absolute path. Anything else,
  // such as a bare inst_35.txt, becomes programFolder/inst_35.txt.
  if (address.contains("://") || QFileInfo(address).isAbsolute()) return address;
  return programFolder + "/" + address;
}

namespace {

// kept names one owned key to leave in place; nullopt removes all of them. Bai_AppDir goes as
// well.
void deleteOwnedKeys(std::optional<RegKey> kept) {
  for (const RegKey key : ownedRegistryKeys())
    if (key != kept) deleteFilled(key);
  deleteFilled(RegKey::Bai_AppDir);
  const QString mainMenuHeight = QStringLiteral("mainmenuH");
  // The whole window-geometry section is removed, but only when its mainmenuH entry holds text. A
  // section without that entry stays.
  if (!isBlank(common::regGet(RegFamily::WindowGeometry, mainMenuHeight)) &&
      !platform::deleteSection(common::kRegApp, common::sectionName(common::sectionOf(RegFamily::WindowGeometry))))
    cannotDelete(common::sectionName(common::sectionOf(RegFamily::WindowGeometry)));
}

}  // namespace

void Reg_DelP() { deleteOwnedKeys(std::nullopt); }

// Every key setup owns: a fixed one takes the catalogue's default, the
// others what this installation gives them. The two keys that say the
// installation is complete (AppPrgPath, AppPath) wait for recordSetupDone.
void Reg_MakeP(const SetupContext& c, bool keepDatabases) {
  // With keepDatabases, AppPath survives while AppPrgPath is deleted. The launcher therefore sees
  // an unfinished setup until recordSetupDone, while confirmNewDatabase still finds AppPath
  // filled.
  deleteOwnedKeys(keepDatabases ? std::optional(RegKey::AppPath) : std::nullopt);
  // Kept defaults go in before computedValues runs, so withScheme reads a filled MakerWebFolder
  // even on a first run.
  writeKeptDefaults();
  const auto computed = computedValues(c);
  for (const RegKey key : ownedRegistryKeys()) {
    // Both keys are skipped whatever their catalogue origin, because recordSetupDone writes both
    // together.
    if (key == RegKey::AppPrgPath || key == RegKey::AppPath) continue;
    const common::RegSetting& s = common::setting(key);
    if (s.origin == common::SettingOrigin::Absent) continue;
    if (s.origin == common::SettingOrigin::Fixed) {
      saveSetupSetting(key, fixedDefault(key));
      continue;
    }
    const auto it = std::find_if(computed.begin(), computed.end(), [&](const auto& kv) { return kv.first == key; });
    // This error is std::logic_error, so SetupSequence::run, which catches only CareError, does
    // not turn it into its box.
    if (it == computed.end()) throw std::logic_error(("no setup value for " + keyName(key)).toStdString());
    saveSetupSetting(key, it->second);
  }
  // The one value of the earlier release's section; nothing depends on when it is written.
  saveSetupSetting(RegKey::Bai_AppPath, c.folders.program);
}

// Both keys in one write: the launcher takes AppPrgPath alone for a finished
// setup, and the next setup takes a blank AppPath for databases to replace.
// A run the launcher handed over ends its hand-over in the same write: a run
// stopped at its last box (the machine switched off there) would otherwise
// leave setup, started later from the menu, running again unattended instead
// of showing its window.
void recordSetupDone(const SetupContext& c) {
  // If SetUp reads "True", its change to "False" joins the same write. Any other value, blank
  // included, leaves SetUp untouched. A failure names only AppPrgPath's place, whichever entry
  // failed.
  std::vector<common::RegChange> done{{RegKey::AppPrgPath, c.folders.program}, {RegKey::AppPath, c.folders.program}};
  if (setupSetting(RegKey::SetUp) == "True") done.emplace_back(RegKey::SetUp, QStringLiteral("False"));
  if (!common::regChange(done)) cannotWrite(placeOf(RegKey::AppPrgPath));
}

}  // namespace care
