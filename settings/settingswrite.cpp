#include "settings/settingswrite.h"

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "platform/db.h"

namespace settings {
namespace {

platform::DbError registryFault(RegKey key) {
  return platform::DbError(75, QStringLiteral("レジストリーに書き込めません。 ") +
                                   common::sectionName(common::setting(key).section) + "\\" +
                                   common::keyName(key));
}

}  // namespace

void writeSettings(const std::vector<StoredValue>& values,
                   const std::function<void(platform::Database&)>& alsoWrite) {
  platform::Database& db = common::MainDb();
  if (!db.isOpen()) throw platform::DbError(3420, QStringLiteral("データベースが開かれていません。"));
  // The registry values go in one write, just before the commit: a save
  // stopped at any moment leaves all of them or none, old values beside new
  // ones never. Only a stop between that write and the commit (a moment)
  // leaves the registry's values newer than the table's.
  std::vector<common::RegChange> registry, before;
  for (const StoredValue& v : values) {
    const RegKey* key = std::get_if<RegKey>(&v.key);
    if (!key) continue;
    registry.emplace_back(*key, v.value);
    const QString old = common::regGet(*key);
    before.emplace_back(*key, old.isEmpty() ? std::nullopt : std::optional<QString>(old));
  }
  platform::Transaction transaction(db);
  for (const StoredValue& v : values)
    if (const IniKey* key = std::get_if<IniKey>(&v.key))
      common::writeIniValue(db, *key, v.value, common::IniRows::EveryOrAdd);
  if (alsoWrite) alsoWrite(db);
  try {
    if (!registry.empty() && !common::regChange(registry)) throw registryFault(registry.front().first);
    transaction.commit();
  } catch (...) {
    common::regChange(before);
    throw;
  }
}

}  // namespace settings
