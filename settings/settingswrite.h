#pragma once
// The save of a settings screen: every value it writes, all or nothing. Every
// `ini` value goes in one transaction of the main database (every row of a
// key updated, the row added when there is none), with the screen's own
// writes; then the registry values in one write of their file, each old text
// kept, and the commit. Any failure rolls the transaction back and puts the
// registry values back as they were.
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
