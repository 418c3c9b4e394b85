#pragma once
// Folder trees and hand-made archives for the archive tests.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <zip.h>

#include "testsupport/testsupport.h"

namespace archive_fixture {

// Relative path → contents; folders map to "<dir>".
using Tree = QMap<QString, QByteArray>;

// The place `name` in the test's own folder.
inline QString folder(const QString& name) { return testsupport::testFolder() + "/" + name; }

using testsupport::writeFile;

inline QByteArray readFile(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

inline void makeTree(const QString& root, const Tree& tree) {
  for (auto it = tree.begin(); it != tree.end(); ++it) {
    if (it.value() == "<dir>") QDir().mkpath(root + "/" + it.key());
    else writeFile(root + "/" + it.key(), it.value());
  }
}

inline Tree readTree(const QString& root) {
  Tree tree;
  const QDir dir(root);
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    tree[dir.relativeFilePath(info.filePath())] = info.isDir() ? QByteArray("<dir>") : readFile(info.filePath());
  }
  return tree;
}

// A tree like a data folder: binary files, Japanese names, an empty folder.
inline Tree sampleTree() {
  QByteArray binary;
  for (int i = 0; i < 70000; ++i) binary.append(char((i * 7919) % 251));
  return {{"dolka5.mdb", binary},
          {"dolka5yot.mdb", QByteArray("SQLite format 3\0 schedule", 25)},
          {"dolka53Bak.txt", "\"Ver_5.3_251110_CNa_\"\r\n"},
          {"画像", "<dir>"},
          {"画像/ZA500001_251106093005.jpg", QByteArray(3000, 'j')},
          {"空", "<dir>"}};
}

// An archive whose entries have exactly the given raw names (and contents).
struct RawEntry {
  QByteArray name;
  QByteArray data;
  bool symlink = false;
};

inline void makeRawArchive(const QString& path, const QList<RawEntry>& entries) {
  int err = 0;
  zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  for (const RawEntry& e : entries) {
    auto* copy = static_cast<char*>(malloc(size_t(e.data.size()) + 1));
    memcpy(copy, e.data.constData(), size_t(e.data.size()));
    zip_source_t* src = zip_source_buffer(zip, copy, zip_uint64_t(e.data.size()), 1);
    const zip_int64_t index = zip_file_add(zip, e.name.constData(), src, ZIP_FL_ENC_RAW);
    if (e.symlink)
      zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
  }
  zip_close(zip);
}

// Runs a tool in `folder`; its exit code, or -1 when it does not run.
inline int run(const QString& program, const QStringList& args, const QString& folder) {
  QProcess p;
  p.setWorkingDirectory(folder);
  p.start(program, args);
  if (!p.waitForFinished(60000)) return -1;
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

inline bool has7z() { return !QStandardPaths::findExecutable("7z").isEmpty(); }

}  // namespace archive_fixture
