#pragma once
// An installed system in the test's own folder: registry values, a data
// folder with both databases and pictures, the backup folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QString>

#include <QMap>
#include <QUuid>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

#include "care/backuprestore.h"
#include "care/zipp7.h"
#include "platform/db.h"
#include "platform/settings.h"
#include "platform/tests/archive_fixture.h"
#include "schema/fixtures.h"

namespace care_fixture {

using archive_fixture::Tree;

// A file dialog that answers `path`; `initial`, when given, receives the path
// the dialog was opened on.
inline care::BackupRestore::PathChooser choose(const QString& path, QString* initial = nullptr) {
  return [path, initial](const QString& proposed) -> std::optional<QString> {
    if (initial) *initial = proposed;
    return path;
  };
}

inline QString root() { return testsupport::testFolder() + "/dolka"; }
inline QString dataFolder() { return root() + "/data"; }
inline QString stagingFolder() { return root() + "/backup/tmp"; }
inline QString generationFolder() { return root() + "/backup/Compel"; }
inline const char* kPassword = "test,3(pw)1";

inline void setKey(const QString& key, const QString& value) {
  platform::saveSetting("KTW", "Dolka53", key, value);
}

// The bytes of a small database of the system's own (its tables made from
// the schema), told apart by `tag` in a settings row and made at least
// `padding` bytes larger by a filler table.
inline QByteArray databaseBytes(schema::DatabaseKind kind, const QString& tag, qsizetype padding = 0) {
  static QMap<QString, QByteArray> made;
  const QString key = QString("%1/%2/%3").arg(int(kind)).arg(tag).arg(padding);
  if (made.contains(key)) return made[key];
  const QString path = QDir::tempPath() + "/care-fixture-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  {
    platform::Database db = schema::fixtures::makeDatabase(path, kind);
    const QString settings = kind == schema::DatabaseKind::Main ? "ini" : "Ini";
    schema::fixtures::addRow(db, settings, {{"ini_co", "tag"}, {"ini_na", tag}}, kind);
    if (padding > 0) {
      db.execute("CREATE TABLE filler (b BLOB)");
      db.execute("INSERT INTO filler VALUES (zeroblob(?))", {qint64(padding)});
    }
  }
  made[key] = archive_fixture::readFile(path);
  QFile::remove(path);
  return made[key];
}
inline QByteArray mainDatabase(const QString& tag = "main", qsizetype padding = 0) {
  return databaseBytes(schema::DatabaseKind::Main, tag, padding);
}
inline QByteArray scheduleDatabase(const QString& tag = "schedule", qsizetype padding = 0) {
  return databaseBytes(schema::DatabaseKind::Schedule, tag, padding);
}

inline Tree dataTree() {
  return {{"dolka5.mdb", mainDatabase()},
          {"dolka5yot.mdb", scheduleDatabase()},
          {"order.txt", "order form"},
          {"画像", "<dir>"},
          {"画像/ZA500001_251106093005.jpg", QByteArray(5000, 'p')},
          {"other", "<dir>"},
          {"other/keep.txt", "kept"}};
}

// The box of a backup that wrote `archive` (an absolute path): it names the
// file written.
inline QString backupCompleted(const QString& archive) { return "バックアップは完了しました。\r\n" + archive; }
// The restore's question before the data of `archive` (an absolute path)
// replaces the data folder's: it names the archive.
inline QString restoreQuestion(const QString& archive) { return "復元処理を実行しますか？\r\n" + archive; }

// The line the backup's marker file holds, of the installation install() makes.
inline const QByteArray kGoodMarker = "\"Ver_5.3_251110_CNa_x\",\" backup\",#2025-11-06#";

// `tree` with the marker file holding `line`.
inline Tree withMarker(Tree tree, const QByteArray& line = kGoodMarker) {
  tree["dolka53Bak.txt"] = line + "\r\n";
  return tree;
}

// An archive of `tree` under `name`, made as the backup makes it.
inline QString archiveOf(const Tree& tree, const QString& name) {
  const QString source = archive_fixture::folder("src-" + name);
  archive_fixture::makeTree(source, tree);
  const QString path = archive_fixture::folder(name);
  EXPECT_TRUE(care::ZipMakeP(source + "/", path, kPassword));
  return path;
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
  setKey("BackupPath", root() + "/backup");
  setKey("BackupTmpPath", stagingFolder());
  setKey("BackUpCompel", generationFolder());
  setKey("ZipPassword", kPassword);
  archive_fixture::makeTree(dataFolder(), dataTree());
  QDir().mkpath(stagingFolder());
  QDir().mkpath(generationFolder());
}

// Runs `body` in a child process as a user who is not root (root may write
// any folder), owning the test's folders: nobody, given the folders by
// `asRoot` after they are handed over. What `body` returns is written to the
// file `said`, for the test to read.
inline void asOrdinaryUser(const std::function<void()>& asRoot, const std::function<QByteArray()>& body,
                           const QString& said) {
  const pid_t child = fork();
  if (child == 0) {
    const uid_t nobody = 65534;
    QDirIterator it(testsupport::testFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList paths{testsupport::testFolder()};
    while (it.hasNext()) paths << it.next();
    for (const QString& path : paths)
      if (::lchown(QFile::encodeName(path).constData(), nobody, nobody) != 0) _exit(3);
    asRoot();
    if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) _exit(3);
    testsupport::writeFile(said, body());
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "3: the folders could not be handed to another user";
}

}  // namespace care_fixture
