#pragma once
// The save of a settings screen: every value it writes, all or nothing. The
// registry values go first, each old text kept; then every `ini` value in one
// transaction of the main database (every row of a key updated, the row
// added when there is none), with the screen's own writes. Any failure rolls
// the transaction back and puts the registry values back as they were.
#include <QString>

#include <functional>
#include <vector>

#include "settings/keytable.h"

namespace platform {
class Database;
}

namespace settings {

struct StoredValue {
  StoreKey key;
  QString value;
};

// Throws platform::DbError (a registry value that cannot be written: 75)
// when the save failed; nothing has changed then.
void writeSettings(const std::vector<StoredValue>& values,
                   const std::function<void(platform::Database&)>& alsoWrite = {});

}  // namespace settings
