#include "care/setupregistry.h"

#include <QFileInfo>
#include <QUrl>

#include <utility>
#include <vector>

#include "care/careerror.h"
#include "platform/settings.h"

namespace care {
namespace {

const QString kKeptSection = QStringLiteral("Dolkabai");
const QString kGeometrySection = QStringLiteral("Dolka53ReSizu");

const QString kDefaultWebFolder = QStringLiteral("https://minazu.example/zolka5/");
const QString kDefaultMailAddress = QStringLiteral("support@minazu.example");
const QString kDefaultReleaseFile = QStringLiteral("inst_35.txt");
const QString kDefaultArchivePassword = QStringLiteral("86,3(55-97)1");
const QString kDefaultOrderMailPassword = QStringLiteral("Tqv52Wn");
const QString kDeveloperMarker = QStringLiteral("devmarker");

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// Deletes a key that holds more than blanks; a missing or blank key stays.
void deleteFilled(const QString& section, const QString& key) {
  if (isBlank(setupSetting(section, key))) return;
  if (!platform::deleteSetting(kRegApp, section, key))
    throw CareError{75, QStringLiteral("レジストリーを削除できません。 ") + section + "\\" + key};
}

QString withScheme(const QString& scheme) {
  QUrl url(setupSetting("MakerWebFolder").trimmed());
  if (!url.isValid() || url.host().isEmpty()) url = QUrl(kDefaultWebFolder);
  url.setScheme(scheme);
  QString text = url.toString();
  if (!text.endsWith('/')) text += '/';
  return text;
}

}  // namespace

QString setupSetting(const QString& key) { return setupSetting(kRegSection, key); }

QString setupSetting(const QString& section, const QString& key) {
  return platform::getSetting(kRegApp, section, key);
}

void saveSetupSetting(const QString& section, const QString& key, const QString& value) {
  if (!platform::saveSetting(kRegApp, section, key, value))
    throw CareError{75, QStringLiteral("レジストリーに書き込めません。 ") + section + "\\" + key};
}

const QStringList& ownedRegistryKeys() {
  static const QStringList keys = {
      "AppPrgPath", "AppDatPath", "AppDatTmpPath", "StDate", "AppPath", "HanPathName", "HanDatName",
      "HanYotPathName", "HanYotName", "HanSFailName", "BackupPath", "BackUpCompel", "BackupTmpPath",
      "BackupUSPath", "PictureDir", "PicturePath", "Odoptions", "OdreadOnly", "UserId", "Password", "BakDate",
      "SeibiVer", "Seibi", "SeibiErrMsg", "MissionsID", "MDBPassword", "Start", "Rreturn", "SubPrg", "WebHelp",
      "WebSupport", "WebFirstReadUrl", "WebOLDUrl", "WebHelpUrl", "WebHelpKey", "WebQAUrl", "MailAddress",
      "SupportBagu", "SupportProposal", "SupportQuestion", "Be-Ta", "ClientPath", "ServerPath", "ClientName",
      "Ver", "Rel", "RelEnd", "UserName", "OSVersion", "OSDoubleByte", "Manufacturer", "Model", "ProductName",
      "ComputerName", "RegOwner", "SerialNo", "OSBuild", "WorkAreaHeight", "WorkAreaWidth", "ScreenHeight",
      "ScreenWidth", "Deve", "MyCompany_MyName", "PackMax", "PackSuu", "BackUp", "DayBackup", "SetDate"};
  return keys;
}

QString makerWebFolderHttp() { return withScheme(QStringLiteral("http")); }
QString makerWebFolderHttps() { return withScheme(QStringLiteral("https")); }
QString makerMailAddress() { return kDefaultMailAddress; }

void writeKeptDefaults() {
  const std::pair<QString, QString> kept[] = {
      {"MakerWebFolder", kDefaultWebFolder},
      {"SetupReleaseUrl", kDefaultReleaseFile},
      {"ZipPassword", kDefaultArchivePassword},
      {"OrderPopServer", QStringLiteral("pop.minazu.example")},
      {"OrderPopPort", QStringLiteral("110")},
      {"OrderSmtpServer", QStringLiteral("smtp.minazu.example")},
      {"OrderSmtpPort", QStringLiteral("587")},
      {"OrderMailAccount", QStringLiteral("order@minazu.example")},
      {"OrderMailTo", QStringLiteral("juchu@minazu.example")},
      {"OrderMailPassword", kDefaultOrderMailPassword},
  };
  for (const auto& [key, value] : kept)
    if (isBlank(setupSetting(key))) saveSetupSetting(kRegSection, key, value);
}

QString releaseFileAddress(const QString& programFolder) {
  QString address = setupSetting("SetupReleaseUrl").trimmed();
  if (address.isEmpty()) address = kDefaultReleaseFile;
  if (address.contains("://") || QFileInfo(address).isAbsolute()) return address;
  return programFolder + "/" + address;
}

void Reg_DelP() {
  for (const QString& key : ownedRegistryKeys()) deleteFilled(kRegSection, key);
  deleteFilled(kKeptSection, QStringLiteral("AppDir"));
  if (!isBlank(setupSetting(kGeometrySection, QStringLiteral("mainmenuH"))) &&
      !platform::deleteSection(kRegApp, kGeometrySection))
    throw CareError{75, QStringLiteral("レジストリーを削除できません。 ") + kGeometrySection};
}

void Reg_MakeP(const SetupContext& c) {
  Reg_DelP();
  writeKeptDefaults();
  const SetupFolders& f = c.folders;
  const SetupMachine& m = c.machine;
  const QString stamp = c.timeStamp();
  const QString web = makerWebFolderHttps();
  const QString backup = f.backup.trimmed();
  const QString deve = QFileInfo::exists(f.program + "/" + kDeveloperMarker) ? "True" : "False";

  std::vector<std::pair<QString, QString>> values = {
      {"AppDatPath", f.data},
      {"AppDatTmpPath", f.data + "/tmp"},
      {"StDate", stamp},
      {"HanPathName", f.data + "/dolka5.mdb"},
      {"HanDatName", "dolka5.mdb"},
      {"HanYotPathName", f.data + "/dolka5yot.mdb"},
      {"HanYotName", "dolka5yot.mdb"},
      {"Be-Ta", "False"},
      {"Odoptions", "False"},
      {"OdreadOnly", "False"},
      {"ServerPath", f.data.trimmed()},
      {"ClientPath", f.data.trimmed()},
      {"BackupPath", backup},
      {"BackUpCompel", (f.backup + "/Compel").trimmed()},
      {"BackupTmpPath", backup + "/tmp"},
      {"BackupUSPath", c.desktop},
      {"PictureDir", QStringLiteral("画像")},
      {"PicturePath", f.data + QStringLiteral("/画像")},
      {"UserId", m.productId},
      {"ClientName", c.hostName}};
  const auto facts = machineFactRows(m);
  values.insert(values.end(), facts.begin(), facts.end());
  values.insert(values.end(), {{"ScreenHeight", QString::number(c.screenTwips.height())},
      {"ScreenWidth", QString::number(c.screenTwips.width())},
      {"Ver", "5.3"},
      {"Rel", kReleaseStamp},
      {"RelEnd", kReleaseCode},
      {"SeibiVer", c.linkVersion},
      {"Seibi", c.linkFlag},
      {"SeibiErrMsg", "True"},
      {"BakDate", stamp},
      {"MyCompany_MyName", QStringLiteral("ミナヅ")},
      {"PackMax", "8"},
      {"PackSuu", "1"},
      {"BackUp", "40"},
      {"DayBackup", "True"},
      {"SetDate", stamp},
      {"Start", "Start"},
      {"Rreturn", "Menu"},
      {"SubPrg", "Menu"},
      {"Deve", deve},
      {"WebHelp", web + "53/help/index.html"},
      {"WebSupport", web + "web/index.html"},
      {"WebFirstReadUrl", web + "53/fairu/Readme.txt"},
      {"WebOLDUrl", web},
      {"WebHelpUrl", web + "53/help/"},
      {"WebHelpKey", "112"},
      {"WebQAUrl", web + "web/QA.html"},
      {"MailAddress", makerMailAddress()},
      {"SupportBagu", web + "web/Bagu.html"},
      {"SupportProposal", web + "web/Proposal.html"},
      {"SupportQuestion", web + "web/Question.html"},});
  for (const auto& [key, value] : values) saveSetupSetting(kRegSection, key, value);
  // The one value of the earlier release's section; nothing depends on when it is written.
  saveSetupSetting(kKeptSection, QStringLiteral("AppPath"), f.program);
}

void recordSetupDone(const SetupContext& c) {
  saveSetupSetting(kRegSection, QStringLiteral("AppPrgPath"), c.folders.program);
  saveSetupSetting(kRegSection, QStringLiteral("AppPath"), c.folders.program);
}

}  // namespace care
