/*
 * Refuses any key outside the menu table and the six fixed programs before the registry is read,
 * then maps the platform's start result onto Launch.
 */
#include "shell/programstart.h"

#include "common/frame_registry.h"
#include "shell/menutable.h"

namespace shell {

bool isMenuProgram(const QString& key) {
  if (slotOfKey(key)) return true;
  for (const QString& k : {kAbout, kBackupRestore, kAutoBackup, kSetup, kDataMaint, kVersionCheck})
    if (k == key) return true;
  return false;
}

Launch startMenuProgram(const QString& key, platform::WindowState state) {
  if (!isMenuProgram(key)) return Launch::Failed;
  const QString folder = common::regGet(common::RegKey::AppPrgPath);
  // A blank AppPrgPath gives NotFound rather than Failed, so callers show their missing-program
  // message.
  if (folder.trimmed().isEmpty()) return Launch::NotFound;
  platform::setProgramFolder(folder);
  switch (platform::startProgram(key, state)) {
    case platform::StartResult::Started:
      return Launch::Started;
    case platform::StartResult::NotFound:
      return Launch::NotFound;
    case platform::StartResult::Exposed:
      return Launch::Exposed;
    case platform::StartResult::BadKey:
    case platform::StartResult::Failed:
      break;
  }
  return Launch::Failed;
}

}  // namespace shell
