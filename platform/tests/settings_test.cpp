#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include "platform/settings.h"
#include "testsupport/refusedsync.h"
#include "testsupport/testsupport.h"

using namespace platform;

TEST(Settings, AbsentReadsEmptyOrDefault) {
  EXPECT_EQ(getSetting("KTW", "Dolka53", "Nothing"), "");
  EXPECT_EQ(getSetting("KTW", "NoSection", "Deve"), "");
  EXPECT_EQ(getSetting("KTW", "Dolka53", "Nothing", "x"), "x");
}

TEST(Settings, KeysAndSectionsIgnoreCase) {
  ASSERT_TRUE(saveSetting("KTW", "Dolka53", "Deve", "True"));
  EXPECT_EQ(getSetting("KTW", "Dolka53", "deve"), "True");
  EXPECT_EQ(getSetting("ktw", "DOLKA53", "DEVE"), "True");
  ASSERT_TRUE(saveSetting("KTW", "dolka53", "DEVE", "False"));
  EXPECT_EQ(getSetting("KTW", "Dolka53", "Deve"), "False");
  EXPECT_EQ(settingKeys("KTW", "Dolka53"), QStringList{"Deve"});
}

TEST(Settings, ValuesKeepEveryCharacter) {
  const QString odd = "a=b\\c\nline２　ｶﾅ '%_ ";
  ASSERT_TRUE(saveSetting("KTW", "Dolka53", "Odd=Key", odd));
  EXPECT_EQ(getSetting("KTW", "Dolka53", "odd=key"), odd);
}

TEST(Settings, DeleteKeyAndSection) {
  saveSetting("KTW", "Dolka53ReSizu", "estimateW", "12000");
  saveSetting("KTW", "Dolka53ReSizu", "estimateH", "9000");
  ASSERT_TRUE(deleteSetting("KTW", "Dolka53ReSizu", "ESTIMATEW"));
  EXPECT_EQ(getSetting("KTW", "Dolka53ReSizu", "estimateW"), "");
  EXPECT_EQ(getSetting("KTW", "Dolka53ReSizu", "estimateH"), "9000");
  ASSERT_TRUE(deleteSection("KTW", "Dolka53ReSizu"));
  EXPECT_EQ(getSetting("KTW", "Dolka53ReSizu", "estimateH"), "");
}

TEST(Settings, OtherProcessesSeeWritesAtOnce) {
  saveSetting("KTW", "Dolka53", "Start", "estimate");
  const pid_t child = fork();
  if (child == 0) {
    const bool seen = getSetting("KTW", "Dolka53", "start") == "estimate";
    const bool wrote = saveSetting("KTW", "Dolka53", "Rreturn", "Menu");
    _exit(seen && wrote ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(getSetting("KTW", "Dolka53", "Rreturn"), "Menu");
}

// A section read before is kept, and read again once another program wrote
// it: a file written long ago, then replaced now, and one rewritten in place
// with a text of the same length.
TEST(Settings, AFileChangedByAnotherProgramIsReadAgain) {
  ASSERT_TRUE(saveSetting("KTW", "Dolka53", "BackupTmpPath", "/tmp/one"));
  const QString file = settingsFile("KTW", "Dolka53");
  const auto makeOld = [&] {
    const timespec old[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), old, 0), 0);
  };
  makeOld();
  EXPECT_EQ(getSetting("KTW", "Dolka53", "BackupTmpPath"), "/tmp/one");
  EXPECT_EQ(getSetting("KTW", "Dolka53", "BackupTmpPath"), "/tmp/one");
  const pid_t child = fork();
  if (child == 0) _exit(saveSetting("KTW", "Dolka53", "BackupTmpPath", "/tmp/two") ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(getSetting("KTW", "Dolka53", "BackupTmpPath"), "/tmp/two");

  makeOld();
  EXPECT_EQ(getSetting("KTW", "Dolka53", "BackupTmpPath"), "/tmp/two");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray text = f.readAll().replace("/tmp/two", "/tmp/six");
    f.seek(0);
    f.write(text);
  }
  EXPECT_EQ(getSetting("KTW", "Dolka53", "BackupTmpPath"), "/tmp/six");
}

TEST(Settings, StoreIsReadableByItsOwnerOnly) {
  ASSERT_TRUE(saveSetting("KTW", "Dolka53", "ZipPassword", "secret"));
  const auto others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther |
                      QFile::ExeGroup | QFile::ExeOther;
  QDirIterator it(settingsRoot(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  int seen = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    EXPECT_EQ(QFile::permissions(path) & others, 0) << path.toStdString();
    ++seen;
  }
  EXPECT_GE(seen, 2);
  EXPECT_EQ(QFile::permissions(settingsRoot()) & others, 0);
}

namespace {

// In a child process of a test run as root: becomes another user, who owns
// `owned` (the store's folders and files it names) and may pass the test's
// own folders above the store. Ends the child with 3 when it cannot.
void becomeAnotherUser(const QStringList& owned) {
  const uid_t nobody = 65534;
  for (QString dir = QFileInfo(settingsRoot()).absolutePath(); dir.startsWith(testsupport::testFolder());
       dir = QFileInfo(dir).absolutePath()) {
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 ||
        ::chmod(QFile::encodeName(dir).constData(), (st.st_mode & 07777) | 0011) != 0)
      _exit(3);
  }
  for (const QString& path : owned)
    if (QFile::exists(path) && ::chown(QFile::encodeName(path).constData(), nobody, nobody) != 0) _exit(3);
  if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) _exit(3);
}

// Runs `write` in a child process that cannot read the section file but may
// write its folder: as another user when the test runs as root, otherwise
// with the file at mode 200. Returns what `write` answered.
bool writeWithoutReadAccess(const QString& sectionFile, const std::function<bool()>& write) {
  const QByteArray file = QFile::encodeName(sectionFile);
  const pid_t pid = fork();
  if (pid == 0) {
    const QString folder = QFileInfo(sectionFile).absolutePath();
    if (::geteuid() == 0) {
      becomeAnotherUser({settingsRoot(), folder, folder + "/.lock"});
    } else if (::chmod(file.constData(), 0200) != 0) {
      _exit(3);
    }
    _exit(write() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ::chmod(file.constData(), 0600);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 3) << "the child could not take away its read access";
  return WEXITSTATUS(status) == 0;
}

}  // namespace

// A write that fails keeps the section file as it was, every stored key in
// it: a section file that is there but cannot be read is never rewritten
// from nothing, and a write the disk takes only in part (here a file-size
// limit, as a disk that fills up during it) or that the disk refuses only
// when it is synced (a network disk) puts nothing cut short in place.
TEST(Settings, AFailedWriteKeepsEveryKey) {
  const QString file = settingsRoot() + "/ktw/dolka53.conf";
  const auto save = [] { return saveSetting("KTW", "Dolka53", "BackupDate", QString(200, QChar(0x3042))); };
  struct Case {
    const char* name;
    std::function<bool(qint64 sizeBefore)> attempt;  // whether the write said it was done
  } cases[] = {
      {"save, unreadable", [&](qint64) { return writeWithoutReadAccess(file, save); }},
      {"delete, unreadable",
       [&](qint64) { return writeWithoutReadAccess(file, [] { return deleteSetting("KTW", "Dolka53", "HanPathName"); }); }},
      {"save, cut short",
       [&](qint64 sizeBefore) {
         return testsupport::inChildProcess([&] { return save() ? "done" : "refused"; }, sizeBefore + 8) == "done";
       }},
      {"save, no room told at the sync",
       [&](qint64) {
         const testsupport::RefusedSync refused;
         return save();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(saveSetting("KTW", "Dolka53", "AppDatPath", "/data"));
    ASSERT_TRUE(saveSetting("KTW", "Dolka53", "HanPathName", "/data/dolka5.mdb"));
    ASSERT_TRUE(saveSetting("KTW", "Dolka53", "ZipPassword", "secret"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    EXPECT_FALSE(c.attempt(before.size()));

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    EXPECT_EQ(getSetting("KTW", "Dolka53", "ZipPassword"), "secret");
    EXPECT_EQ(getSetting("KTW", "Dolka53", "HanPathName"), "/data/dolka5.mdb");
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden).filter("dolka53"),
              QStringList{"dolka53.conf"});
  }
}


// A section file behind a folder the user may not search (another user's, as
// a run under sudo leaves it) or behind a file in the folder's place is no
// missing file: it reads as unreadable, keeps its keys and is not written, so
// a start does not take the installation for a new one.
TEST(Settings, ASectionBehindAFolderNotToBePassedIsUnreadable) {
  const QString file = settingsRoot() + "/ktw/dolka53.conf";
  const QString folder = QFileInfo(file).absolutePath();
  const auto readAndWrite = [] {
    return QByteArray(settingsReadable("KTW", "Dolka53") ? "readable" : "not readable") + ", " +
           getSetting("KTW", "Dolka53", "HanPathName", "none").toUtf8() + ", " +
           (saveSetting("KTW", "Dolka53", "BackupDate", "2026/12/15") ? "written" : "refused");
  };
  ASSERT_TRUE(saveSetting("KTW", "Dolka53", "HanPathName", "/data/dolka5.mdb"));

  const QByteArray anotherUsers = testsupport::inChildProcess([&] {
    if (::geteuid() == 0) becomeAnotherUser({settingsRoot()});  // the section's folder stays root's, 0700
    else if (::chmod(QFile::encodeName(folder).constData(), 0) != 0) _exit(3);
    return readAndWrite();
  });
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  EXPECT_EQ(anotherUsers, "not readable, none, refused");

  const QString aside = folder + "-aside";
  ASSERT_TRUE(QDir().rename(folder, aside));
  testsupport::writeFile(folder, "a file where the section's folder belongs\n");
  EXPECT_EQ(testsupport::inChildProcess(readAndWrite), "not readable, none, refused");
  ASSERT_TRUE(QFile::remove(folder));
  ASSERT_TRUE(QDir().rename(aside, folder));

  EXPECT_EQ(getSetting("KTW", "Dolka53", "HanPathName"), "/data/dolka5.mdb");
  EXPECT_EQ(getSetting("KTW", "Dolka53", "BackupDate", "none"), "none");
}

// A program already running when its section file is cut short (a disk that
// filled up, a copy stopped half-way) still reads the whole lines; the value
// of the cut line is not taken.
TEST(Settings, AFileCutShortStillGivesItsWholeLines) {
  testsupport::writeFile(settingsRoot() + "/ktw/dolka53.conf", "AppPrgPath=/x\nHanPathName=/data/dol");
  EXPECT_FALSE(settingsReadable("KTW", "Dolka53"));
  EXPECT_EQ(getSetting("KTW", "Dolka53", "AppPrgPath"), "/x");
  EXPECT_EQ(getSetting("KTW", "Dolka53", "HanPathName", "none"), "none");
}

// A section file the store did not write is read as no file of its own and
// never rewritten: bytes that are no text, a file cut short in the middle of
// a line, a file far larger than any section (read in a child given a
// gigabyte of memory), a folder in its place.
TEST(Settings, ASectionFileNotOfTheStoresOwnIsLeftAlone) {
  const QString file = settingsRoot() + "/ktw/dolka53.conf";
  const auto readAndWrite = [] {
    return testsupport::inChildProcess([] {
      alarm(20);
      const rlimit memory{rlim_t(1) << 30, rlim_t(1) << 30};
      setrlimit(RLIMIT_AS, &memory);
      return QByteArray(settingsReadable("KTW", "Dolka53") ? "readable" : "not readable") + ", " +
             getSetting("KTW", "Dolka53", "HanPathName", "none").toUtf8() + ", " +
             (saveSetting("KTW", "Dolka53", "BackupDate", "2026/12/15") ? "written" : "refused");
    });
  };
  struct Case {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"garbage", [&] { testsupport::writeFile(file, QByteArray("HanPathName=/x\n\xff\xfe\x80garbage\n", 28)); }},
      {"cut short in a line", [&] { testsupport::writeFile(file, "AppPrgPath=/x\nHanPathName=/data/dol"); }},
      {"long line without a key", [&] { testsupport::writeFile(file, QByteArray(100000, 'k') + "\n"); }},
      {"three gigabytes",
       [&] {
         testsupport::writeFile(file, "HanPathName=/x\n");
         ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), off_t(3) << 30), 0);
       }},
      {"folder", [&] { ASSERT_TRUE(QDir().mkpath(file)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(file);
    QDir(file).removeRecursively();
    c.make();
    const QFileInfo before(file);
    EXPECT_EQ(readAndWrite(), "not readable, none, refused");
    EXPECT_EQ(QFileInfo(file).size(), before.size());
    EXPECT_EQ(QFileInfo(file).lastModified(), before.lastModified());
  }
  QFile::remove(file);
}
