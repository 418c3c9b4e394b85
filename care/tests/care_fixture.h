#pragma once
// An installed system in the test's own folder: registry values, a data
// folder with both databases and pictures, the backup folders.
#include <QDir>
#include <QString>

#include "platform/settings.h"
#include "platform/tests/archive_fixture.h"

namespace care_fixture {

using archive_fixture::Tree;

inline QString root() { return testsupport::testFolder() + "/dolka"; }
inline QString dataFolder() { return root() + "/data"; }
inline QString stagingFolder() { return root() + "/backup/tmp"; }
inline QString generationFolder() { return root() + "/backup/Compel"; }
inline const char* kPassword = "test,3(pw)1";

inline void setKey(const QString& key, const QString& value) {
  platform::saveSetting("KTW", "Dolka53", key, value);
}

inline Tree dataTree() {
  return {{"dolka5.mdb", QByteArray(20000, 'M') + "main"},
          {"dolka5yot.mdb", "schedule"},
          {"order.txt", "order form"},
          {"画像", "<dir>"},
          {"画像/ZA500001_251106093005.jpg", QByteArray(5000, 'p')},
          {"other", "<dir>"},
          {"other/keep.txt", "kept"}};
}

// The installation with dataTree() in its data folder.
inline void install() {
  setKey("Ver", "5.3");
  setKey("Rel", "251110");
  setKey("ClientName", "テスト商会");
  setKey("AppPrgPath", root() + "/prg");
  setKey("AppDatPath", dataFolder());
  setKey("HanPathName", dataFolder() + "/dolka5.mdb");
  setKey("HanYotPathName", dataFolder() + "/dolka5yot.mdb");
  setKey("BackupTmpPath", stagingFolder());
  setKey("BackUpCompel", generationFolder());
  setKey("ZipPassword", kPassword);
  archive_fixture::makeTree(dataFolder(), dataTree());
  QDir().mkpath(stagingFolder());
  QDir().mkpath(generationFolder());
}

}  // namespace care_fixture
