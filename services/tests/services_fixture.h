#pragma once
// What the maker-service tests share: an installed system's registry, the
// maker's web folder on the tests' own HTTPS server, and a desktop inside
// the test's folder.
#include <QDir>
#include <QFile>

#include <memory>

#include "common/dbconn.h"
#include "common/frame_registry.h"
#include "common/tests/frame_fixture.h"
#include "schema/fixtures.h"
#include "platform/tests/net_server.h"
#include "testsupport/testsupport.h"

namespace services_fixture {

// The folder of the maker's files on the server.
inline const QString kFiles = QStringLiteral("/zolka5/53/fairu/");

inline QString desktop() { return testsupport::testFolder() + QStringLiteral("/desktop"); }
inline QString dataFolder() { return testsupport::testFolder() + QStringLiteral("/data53"); }

// The registry of an installation whose maker's web folder is `server`.
inline void installed(const net_server::Server& server) {
  for (const auto& [key, value] : {std::pair<QString, QString>{"AppPrgPath", testsupport::testFolder() + "/bin"},
                                   {"AppDatPath", dataFolder()},
                                   {"Ver", "5.3"},
                                   {"Rel", "251110"},
                                   {"RelEnd", "25111001"},
                                   {"WebOLDUrl", server.url("/zolka5/")},
                                   {"WebHelpUrl", "https://help.example.jp/dolka53/"},
                                   {"WebHelpKey", "112"},
                                   {"Start", "Start"},
                                   {"Rreturn", "Menu"}})
    testsupport::setRegistry(key, value);
  QDir().mkpath(dataFolder());
  QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME"));
  QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
  if (dirs.open(QIODevice::WriteOnly)) dirs.write("XDG_DESKTOP_DIR=\"" + desktop().toUtf8() + "\"\n");
}

// A fresh main database in the data folder, opened as the program's own.
inline bool openMainDatabase() {
  common::resetDbModule();
  const QString db = dataFolder() + QStringLiteral("/dolka5.mdb");
  frametest::makeMainDatabaseAt(db);
  return common::F_Open();
}

inline QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

inline QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace services_fixture
