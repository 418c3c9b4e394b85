#pragma once
// Leaving the menu (終了_Click): the window's geometry is kept, the menu
// handshake goes back to idle, the main database is compacted every
// "PackMax"-th exit (counter "PackSuu"), and the automatic backup is
// started, by default at most once a day.
#include <QString>

#include <functional>

#include "shell/menuwindowside.h"

namespace shell {

// Compacts the database file at the path; throws on failure
// (platform::DbError with the system's number, or std::exception).
using Compaction = std::function<void(const QString& databasePath)>;
// The database layer's safe compaction.
Compaction databaseCompaction();

class MenuExit {
 public:
  MenuExit(MenuWindowSide& window, Compaction compaction = databaseCompaction())
      : window_(window), compaction_(std::move(compaction)) {}

  // 終了_Click.
  void run();

 private:
  void compactionSchedule();
  // 最適化中: shows its own error and returns.
  void compact();
  bool backupWanted();
  void startBackup();

  MenuWindowSide& window_;
  Compaction compaction_;
};

}  // namespace shell
