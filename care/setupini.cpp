/*
 * Builds the default rows of the settings table ini for a new main database and inserts them.
 * computedValues gathers what this installation gives its keys: folders, one time stamp, screen
 * size, link flags, web addresses and machine facts. defaultIniRows walks the catalogue's key
 * ranges in a fixed order. For a Fixed key it takes the catalogue default, it skips an Absent key,
 * and it looks up every other key among the computed values. Ini_MakeP appends those rows to the
 * database at registry HanPathName, then copies ini_na into ini_mna, inside one transaction.
 */
#include "care/setupini.h"

#include <algorithm>
#include <stdexcept>

#include "care/setupregistry.h"
#include "common/ini.h"
#include "common/procerror.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/msgbox.h"

namespace care {
namespace {

using common::IniKey;
using Rows = std::vector<IniRow>;

// The catalogue's keys from `first` to `last`, each with its default or the
// value this installation gives it.
void addRange(Rows& rows, IniKey first, IniKey last, const Rows& computed) {
  // Keys are walked by their numeric value, so the range is every catalogue entry from first to
  // last inclusive. When first comes after last, nothing is added.
  for (int i = int(first); i <= int(last); ++i) {
    const IniKey key = IniKey(i);
    const common::IniSetting& s = common::setting(key);
    if (s.origin == common::SettingOrigin::Absent) continue;
    if (s.origin == common::SettingOrigin::Fixed) {
      rows.emplace_back(key, common::fixedDefault(key));
      continue;
    }
    const auto it = std::find_if(computed.begin(), computed.end(), [&](const IniRow& r) { return r.first == key; });
    // A computed key with no computed value throws std::logic_error, not DbError or CareError.
    // defaultIniRows also runs before Ini_MakeP's try block, so this error is not turned into a
    // box there.
    if (it == computed.end()) throw std::logic_error(("no setup value for " + common::keyName(key)).toStdString());
    // The first match wins: a key listed twice among the computed values gives only its first
    // value.
    rows.push_back(*it);
  }
}

// The values setup works out for this installation, from the same sources as the registry.
Rows computedValues(const SetupContext& c, const QString& deve, const QDate& today) {
  const SetupFolders& f = c.folders;
  // One stamp serves StDate, BakDate and SetDate, so the three rows hold the same text.
  const QString stamp = c.timeStamp();
  const QString backup = f.backup.trimmed();
  const QString web = makerWebFolderHttp();
  // Both order-date bounds, Jyutyu_Bdate and Jyutyu_Edate, start at the day of the run, written
  // with four-digit year and two-digit month and day.
  const QString day = today.toString(QStringLiteral("yyyy/MM/dd"));
  Rows rows = {{IniKey::Jyutyu_Bdate, day},
               {IniKey::Jyutyu_Edate, day},
               {IniKey::AppPrgPath, f.program},
               {IniKey::AppDatPath, f.data},
               {IniKey::StDate, stamp},
               {IniKey::AppPath, f.program},
               {IniKey::HanPathName, f.data + "/dolka5.mdb"},
               {IniKey::HanYotPathName, f.data + "/dolka5yot.mdb"},
               {IniKey::BackupPath, backup},
               {IniKey::BackUpCompel, (f.backup + "/Compel").trimmed()},
               {IniKey::BackupTmpPath, backup + "/tmp"},
               {IniKey::BackupUSPath, c.desktop},
               {IniKey::PicturePath, f.data + QStringLiteral("/画像")},
               {IniKey::UserId, c.machine.productId},
               {IniKey::BakDate, stamp},
               {IniKey::SeibiVer, c.linkVersion},
               {IniKey::Seibi, c.linkFlag},
               {IniKey::ServerPath, f.data.trimmed()},
               {IniKey::ClientPath, f.data.trimmed()},
               {IniKey::ClientName, c.hostName},
               {IniKey::Rel, kReleaseStamp},
               {IniKey::ScreenHeight, QString::number(c.screenTwips.height())},
               {IniKey::ScreenWidth, QString::number(c.screenTwips.width())},
               {IniKey::Deve, deve},
               {IniKey::SetDate, stamp},
               {IniKey::WebHelp, web + "53/help/index.html"},
               {IniKey::WebSupport, web + "web/index.html"},
               {IniKey::MailAddress, makerMailAddress()}};
  // The settings table keeps the build text with a blank behind it.
  for (const auto& [key, value] : machineFactRows<IniKey>(c.machine))
    rows.emplace_back(key, key == IniKey::OSBuild ? value + " " : value);
  return rows;
}

}  // namespace

// The rows come out in the order of these calls, not in catalogue order. The layout rows of the
// goods register sit between the first range and the single-key ranges.
std::vector<IniRow> defaultIniRows(const SetupContext& context, const QString& deve, const QDate& today) {
  const Rows computed = computedValues(context, deve, today);
  Rows rows;
  addRange(rows, IniKey::BackUp, IniKey::Jyutyu_Edate, computed);
  // The goods register again: the same layout keys, colour printing this time.
  for (int f = 0; f < common::kLayoutFieldCount; ++f) {
    const IniKey key = common::layoutKey(common::LayoutGroup::kobutu, common::LayoutField(f));
    // Only kobutu_Color departs from the catalogue here and is set to 2. Every other layout field
    // takes its fixed default.
    rows.emplace_back(key, key == IniKey::kobutu_Color ? QStringLiteral("2") : common::fixedDefault(key));
  }
  // Each single-key range adds one row, or none when that key is Absent.
  addRange(rows, IniKey::kobutu_TDenNo, IniKey::kobutu_TDenNo, computed);
  addRange(rows, IniKey::kobutu_Kakunin, IniKey::kobutu_Kakunin, computed);
  addRange(rows, IniKey::Satei_Top, IniKey::Ledger_typeFR, computed);
  addRange(rows, IniKey::AppPrgPath, IniKey::MailAddress, computed);
  return rows;
}

bool Ini_MakeP(const SetupContext& context) {
  // Deve is read back from the registry, where Reg_MakeP writes it, so this must run after
  // Reg_MakeP for the row to match this installation.
  const Rows rows = defaultIniRows(context, setupSetting(RegKey::Deve), platform::today());
  try {
    // The path is registry HanPathName, which Reg_MakeP sets to the data folder's dolka5.mdb.
    platform::Database db = platform::Database::open(setupSetting(RegKey::HanPathName));
    platform::Transaction tx(db);
    for (const auto& [key, value] : rows) common::writeIniValue(db, key, value, common::IniRows::Append);
    // After the inserts, every row's ini_na is copied into ini_mna, rows already in the table
    // included.
    db.execute(QStringLiteral("UPDATE ini SET ini_mna = ini_na"));
    // The rows stay only when this commit is reached after every insert and the update. A DbError
    // before it goes to the box and gives false.
    tx.commit();
    return true;
  } catch (const platform::DbError& e) {
    common::showProcedureError(QStringLiteral("Ini_MakeP"), e);
    return false;
  }
}

}  // namespace care
