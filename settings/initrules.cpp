/*
 * Maps the sister-product link between the registry pair Seibi/SeibiVer and the entries of the
 * link combo, and formats the tax-rate label. kVersions ties each versioned entry to its caption,
 * its version string, its data-folder key and its refusal message. linkEntryTexts lists the
 * entries in LinkEntry order, so an index in that list converts straight to the enum. linkChecked
 * refuses a version when no maintenance database file exists in its data folder.
 */
#include "settings/initrules.h"

#include <QFileInfo>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/valuestax.h"
#include "platform/msgbox.h"

namespace settings {
namespace {

using common::RegKey;

struct LinkVersion {
  LinkEntry entry;
  const char* text;
  const char* version;
  RegKey dataFolder;  // the sister product's data folder of that version
  const char* missing;
};

// Order matters: linkEntryTexts puts kVersions[0] and [1] at list positions 1 and 2, which must
// match Seibi74 and Seibi73.
const LinkVersion kVersions[] = {
    {LinkEntry::Seibi74, "整備７４", "7.4", RegKey::Meka74_AppDatPath, "整備７４との連動は出来ません。"},
    {LinkEntry::Seibi73, "整備７３", "7.3", RegKey::Meka73_AppDatPath, "整備７３との連動は出来ません。"},
};

const LinkVersion* versionOf(LinkEntry entry) {
  for (const LinkVersion& v : kVersions)
    if (v.entry == entry) return &v;
  return nullptr;
}

// An empty folder setting names no folder, so no database is found there.
bool maintenanceDatabaseIn(RegKey folderKey) {
  const QString folder = common::regGet(folderKey).trimmed();
  return !folder.isEmpty() && QFileInfo(folder + QLatin1Char('/') + common::kMaintenanceDbFile).isFile();
}

}  // namespace

QString taxRateCaption(const QDate& day) {
  // The rate is multiplied by 100 and followed by " %".
  return (common::Zeiritu(day, common::taxkind::Ordinary) * 100).toPlainText() + QStringLiteral(" %");
}

const QStringList& linkEntryTexts() {
  static const QStringList texts = {QStringLiteral("参照しない"), QString::fromUtf8(kVersions[0].text),
                                    QString::fromUtf8(kVersions[1].text)};
  return texts;
}

QString linkEntryText(LinkEntry entry) { return linkEntryTexts().at(int(entry)); }

LinkEntry linkEntryOf(const QString& text) {
  // Unknown text gives -1 from indexOf and maps to None.
  const int entry = int(linkEntryTexts().indexOf(text));
  return entry < 0 ? LinkEntry::None : LinkEntry(entry);
}

LinkEntry linkShown(const QString& seibi, const QString& seibiVer) {
  // Only the exact text "True" turns the link on, and an unlisted version still gives None.
  if (seibi != QLatin1String("True")) return LinkEntry::None;
  for (const LinkVersion& v : kVersions)
    if (seibiVer == QLatin1String(v.version)) return v.entry;
  return LinkEntry::None;
}

LinkValues linkStored(LinkEntry entry) {
  if (const LinkVersion* v = versionOf(entry)) return {QStringLiteral("True"), QString::fromUtf8(v->version)};
  // None and any entry without a version are stored as "False" and "0".
  return {QStringLiteral("False"), QStringLiteral("0")};
}

LinkEntry linkChecked(LinkEntry picked) {
  const LinkVersion* v = versionOf(picked);
  if (!v) return LinkEntry::None;
  if (maintenanceDatabaseIn(v->dataFolder)) return picked;
  platform::msgBox(QString::fromUtf8(v->missing));
  return LinkEntry::None;
}

void askLinkWarnings() {
  const int answer = platform::msgBox(QStringLiteral("整備との連動警告メッセージを表示しますか？"),
                                      platform::mb::YesNo | platform::mb::Question);
  // The answer is written at once, with "Combo1_Click" passed as the reported source.
  common::regSaveReported(RegKey::SeibiErrMsg,
                          answer == platform::mb::Yes ? QStringLiteral("True") : QStringLiteral("False"),
                          QStringLiteral("Combo1_Click"));
}

}  // namespace settings
