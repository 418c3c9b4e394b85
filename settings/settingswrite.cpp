#include "settings/settingswrite.h"

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "platform/db.h"

namespace settings {
namespace {

struct RegistryUndo {
  RegKey key;
  QString before;
};

platform::DbError registryFault(RegKey key) {
  return platform::DbError(75, QStringLiteral("レジストリーに書き込めません。 ") +
                                   common::sectionName(common::setting(key).section) + "\\" +
                                   common::keyName(key));
}

void putBack(const std::vector<RegistryUndo>& undo) {
  for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
    if (it->before.isEmpty()) common::regDelete(it->key);
    else common::regSave(it->key, it->before);
  }
}

}  // namespace

void writeSettings(const std::vector<StoredValue>& values,
                   const std::function<void(platform::Database&)>& alsoWrite) {
  platform::Database& db = common::MainDb();
  if (!db.isOpen()) throw platform::DbError(3420, QStringLiteral("データベースが開かれていません。"));
  std::vector<RegistryUndo> undo;
  try {
    for (const StoredValue& v : values) {
      const RegKey* key = std::get_if<RegKey>(&v.key);
      if (!key) continue;
      undo.push_back({*key, common::regGet(*key)});
      if (!common::regSave(*key, v.value)) throw registryFault(*key);
    }
    platform::Transaction transaction(db);
    for (const StoredValue& v : values)
      if (const IniKey* key = std::get_if<IniKey>(&v.key))
        common::writeIniValue(db, *key, v.value, common::IniRows::EveryOrAdd);
    if (alsoWrite) alsoWrite(db);
    transaction.commit();
  } catch (...) {
    putBack(undo);
    throw;
  }
}

}  // namespace settings
