#pragma once
// Data maintenance: the repair of what an abnormal end of a screen leaves
// behind (the menu handshake and the four document counters), the start of
// the backup and remote-support programs, and the data folder opened on the
// desktop. Each action says true when it finished and the program is to end;
// false leaves the window open (a refusal, a failure box, an error box).
#include <QString>

#include "platform/db.h"

namespace care {

class DataMaint {
 public:
  // The main database the counters are read from and written to.
  explicit DataMaint(platform::Database& db) : db_(db) {}

  // Command1_Click: asks first; No changes nothing.
  bool repair();
  // m_bakp_Click and Command2_Click.
  bool startBackup();
  bool startRemoteHelp();
  // m_dat: registry "ClientPath" opened on the desktop.
  bool openDataFolder();

 private:
  bool repairCounters();
  bool startTool(const QString& programKey, const QString& procedure);

  platform::Database& db_;
};

}  // namespace care
