#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStorageInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/archive.h"
#include "platform/archive_zip.h"
#include "platform/ioerror.h"
#include "platform/tests/archive_fixture.h"
#include "testsupport/refusedclose.h"
#include "testsupport/refusedsync.h"

using namespace platform;
using namespace archive_fixture;

namespace {

ArchiveResult zipFolder(const QString& archive, const QString& source, const QString& password,
                        int level = 0) {
  return zipAdd(archive, folderInputs(source), {password, level});
}

int encryptionOf(const QString& archive, const char* entry) {
  int err = 0;
  zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
  zip_stat_t st;
  zip_stat(zip, entry, 0, &st);
  zip_discard(zip);
  return st.encryption_method;
}

}  // namespace

TEST(Archive, RoundTripKeepsEveryByteAtEachLevelAndEncryptsWithAes) {
  for (int level : {0, 1, 9}) {
    SCOPED_TRACE(level);
    const QString archive = folder(QString("a%1.zip").arg(level));
    makeTree(folder("src"), sampleTree());
    ASSERT_TRUE(zipFolder(archive, folder("src"), "86,3(x)1", level).ok);
    EXPECT_EQ(encryptionOf(archive, "dolka5.mdb"), ZIP_EM_AES_256);

    const QString out = folder(QString("out%1").arg(level));
    const ArchiveResult r = zipExtract(archive, out, "86,3(x)1");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(readTree(out), sampleTree());
  }
}

TEST(Archive, AddingReplacesEntriesOfTheSameNameAndKeepsTheOthers) {
  const QString archive = folder("a.zip");
  makeTree(folder("v1"), {{"a.txt", "one"}, {"b.txt", "bee"}});
  makeTree(folder("v2"), {{"a.txt", "two"}, {"c.txt", "sea"}});
  ASSERT_TRUE(zipFolder(archive, folder("v1"), "pw").ok);
  ASSERT_TRUE(zipFolder(archive, folder("v2"), "pw").ok);

  EXPECT_EQ(zipEntryNames(archive).size(), 3);
  ASSERT_TRUE(zipExtract(archive, folder("out"), "pw").ok);
  EXPECT_EQ(readTree(folder("out")), (Tree{{"a.txt", "two"}, {"b.txt", "bee"}, {"c.txt", "sea"}}));
}

TEST(Archive, FailedWriteLeavesTheOldFileAsItWas) {
  makeTree(folder("src"), {{"a.txt", "one"}});
  const QString notZip = folder("notzip.bks");
  writeFile(notZip, "this is not a zip archive");
  const ArchiveResult r = zipFolder(notZip, folder("src"), "pw");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.message.isEmpty());
  EXPECT_EQ(readFile(notZip), "this is not a zip archive");

  EXPECT_FALSE(zipAdd(folder("x.zip"), {}, {}).ok);
  EXPECT_FALSE(zipAdd(folder("x.zip"), {{folder("missing"), "missing", false, nullptr}}, {}).ok);
  EXPECT_FALSE(QFile::exists(folder("x.zip")));
}

TEST(Archive, ExtractionIntoAFolderReplacesFilesAndKeepsOthers) {
  const QString archive = folder("a.zip");
  makeTree(folder("src"), {{"a.txt", "new"}, {"sub/b.txt", "new b"}});
  ASSERT_TRUE(zipFolder(archive, folder("src"), "").ok);
  makeTree(folder("out"), {{"a.txt", "old"}, {"keep.txt", "kept"}, {"sub/c.txt", "kept c"}});

  ASSERT_TRUE(zipExtract(archive, folder("out"), "").ok);
  EXPECT_EQ(readTree(folder("out")), (Tree{{"a.txt", "new"},
                                           {"keep.txt", "kept"},
                                           {"sub", "<dir>"},
                                           {"sub/b.txt", "new b"},
                                           {"sub/c.txt", "kept c"}}));
}

// Every failure leaves the target folder and its parent exactly as they were.
TEST(Archive, FailedExtractionChangesNothing) {
  makeTree(folder("src"), sampleTree());
  ASSERT_TRUE(zipFolder(folder("good.zip"), folder("src"), "right").ok);
  QByteArray truncated = readFile(folder("good.zip"));
  truncated.chop(200);
  writeFile(folder("damaged.zip"), truncated);
  QByteArray flipped = readFile(folder("good.zip"));
  flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);  // inside dolka5.mdb
  writeFile(folder("flipped.zip"), flipped);
  makeRawArchive(folder("dotdot.zip"), {{"ok.txt", "fine"}, {"../evil.txt", "x"}});
  makeRawArchive(folder("deepdotdot.zip"), {{"a/../../evil.txt", "x"}});
  makeRawArchive(folder("absolute.zip"), {{"/tmp/evil.txt", "x"}});
  makeRawArchive(folder("backslash.zip"), {{"..\\evil.txt", "x"}});
  makeRawArchive(folder("drive.zip"), {{"C:/evil.txt", "x"}});
  makeRawArchive(folder("link.zip"), {{"ok.txt", "fine"}, {"escape", "/etc", true}});
  // An entry of a megabyte whose local and central headers declare 100 bytes.
  makeRawArchive(folder("oversized.zip"), {{"dolka5.mdb", QByteArray(1 << 20, '\0')}});
  QByteArray oversized = readFile(folder("oversized.zip"));
  qToLittleEndian<quint32>(100, oversized.data() + oversized.indexOf("PK\x03\x04") + 22);
  qToLittleEndian<quint32>(100, oversized.data() + oversized.indexOf("PK\x01\x02") + 24);
  writeFile(folder("oversized.zip"), oversized);
  // An encrypted file of 6000 bytes whose headers declare no stored bytes for it.
  makeTree(folder("one"), {{"dolka5.mdb", QByteArray(6000, 'd')}});
  ASSERT_TRUE(zipFolder(folder("nodata.zip"), folder("one"), "right").ok);
  QByteArray nodata = readFile(folder("nodata.zip"));
  qToLittleEndian<quint32>(0, nodata.data() + nodata.indexOf("PK\x03\x04") + 18);
  qToLittleEndian<quint32>(0, nodata.data() + nodata.indexOf("PK\x01\x02") + 20);
  writeFile(folder("nodata.zip"), nodata);

  struct Case {
    const char* archive;
    const char* password;
    const char* messagePart;
    bool closeRefused = false;  // the disk tells of a lost write only at the close
  };
  const Case cases[] = {
      {"good.zip", "wrong", "パスワードが違います"},
      {"good.zip", "", "パスワードが違います"},
      {"damaged.zip", "right", "書庫を開けません"},
      {"flipped.zip", "right", ""},
      {"missing.zip", "right", "書庫を開けません"},
      {"dotdot.zip", "", "安全でない名前"},
      {"deepdotdot.zip", "", "安全でない名前"},
      {"absolute.zip", "", "安全でない名前"},
      {"backslash.zip", "", "安全でない名前"},
      {"drive.zip", "", "安全でない名前"},
      {"link.zip", "", "リンク"},
      {"oversized.zip", "", "書庫のデータが壊れています。\ndolka5.mdb"},
      {"nodata.zip", "right", "書庫のデータが壊れています。\ndolka5.mdb"},
      {"good.zip", "right", "\nディスクの読み書きでエラーが発生しました。", true},
  };
  const Tree before = {{"dolka5.mdb", "old data"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    QDir(folder("parent")).removeRecursively();
    makeTree(folder("parent/target"), before);
    std::optional<testsupport::RefusedClose> refused;
    if (c.closeRefused) refused.emplace([](const QString& path) { return path.endsWith("/dolka5.mdb"); });
    const ArchiveResult r = zipExtract(folder(c.archive), folder("parent/target"), c.password);
    refused.reset();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(c.messagePart)) << r.message.toStdString();
    EXPECT_EQ(readTree(folder("parent")), (Tree{{"target", "<dir>"}, {"target/dolka5.mdb", "old data"}}));
  }
  EXPECT_FALSE(QFile::exists(testsupport::testFolder() + "/evil.txt"));
}

TEST(Archive, ReadsTheOlderZipEncryptionMadeByTheZipCommand) {
  makeTree(folder("src"), {{"dolka5.mdb", QByteArray(5000, 'm')}, {"sub/b.txt", "bee"}});
  ASSERT_EQ(run("zip", {"-q", "-r", "-P", "old pass", folder("old.zip"), "."}, folder("src")), 0);

  EXPECT_FALSE(zipExtract(folder("old.zip"), folder("bad"), "wrong").ok);
  EXPECT_FALSE(QFileInfo::exists(folder("bad/dolka5.mdb")));
  const ArchiveResult r = zipExtract(folder("old.zip"), folder("out"), "old pass");
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(readTree(folder("out")), readTree(folder("src")));
}

TEST(Archive, ShiftJisEntryNamesOfOlderArchivesAreDecoded) {
  // "画像/a.jpg" as an older Windows archiver stores it.
  makeRawArchive(folder("sjis.zip"), {{QByteArray("\x89\xe6\x91\x9c/a.jpg"), "pic"}});
  ASSERT_TRUE(zipExtract(folder("sjis.zip"), folder("out"), "").ok);
  EXPECT_EQ(readFile(folder("out/画像/a.jpg")), "pic");
}

TEST(Archive, SafeEntryPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.txt", "a.txt"},        {"画像/b.jpg", "画像/b.jpg"}, {"sub/", "sub"},
      {"./a//b", "a/b"},         {"a\\b", "a/b"},            {"..", ""},
      {"../a", ""},              {"a/../b", ""},             {"/a", ""},
      {"\\a", ""},               {"c:a", ""},                {"", ""},
      {"./", ""},                {"..a/b..", "..a/b.."},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(safeEntryPath(name), QString(expected)) << name;
}

TEST(Archive, ArchivesAndExtractedFilesAreTheOwnersOnly) {
  const QString archive = folder("owner.zip");
  makeTree(folder("src"), sampleTree());
  ASSERT_TRUE(zipFolder(archive, folder("src"), "pw").ok);
  ASSERT_TRUE(zipExtract(archive, folder("out"), "pw").ok);
  const auto others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
  EXPECT_EQ(QFile::permissions(archive) & others, 0);
  // The folders too: they had come out as the umask left them (0755).
  for (const char* name : {"", "/dolka5.mdb", "/画像", "/画像/ZA500001_251106093005.jpg", "/空"})
    EXPECT_EQ(QFile::permissions(folder("out") + name) & others, 0) << name;
}

// While an archive is written, whatever file it is being written into is the
// owner's only from its first byte: libzip's temporary file (a compressed
// archive) had been created readable by everyone and made owner-only only
// once the archive was done. Looked at from inside the write, as a file
// being archived is read.
TEST(Archive, AnArchiveBeingWrittenIsTheOwnersOnlyFromItsFirstByte) {
  const QString input = folder("in/dolka5.mdb");
  writeFile(input, QByteArray(64 * 1024, 'd'));
  const auto others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
  const struct {
    const char* what;
    ArchiveWriteOptions options;
    bool readableBefore;  // an archive others could read is added to
    bool named;           // the file written into has a name meanwhile (Qt's may have none)
  } cases[] = {{"stored with a password", {"pw", 0}, false, false},
               {"compressed with a password", {"pw", 6}, false, true},
               {"compressed without a password", {"", 6}, false, true},
               {"added to an archive others could read", {"pw", 6}, true, true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString out = folder(QString("out%1").arg(++n));
    QDir().mkpath(out);
    if (c.readableBefore) {
      makeRawArchive(out + "/a.zip", {{"old.txt", "old"}});
      QFile::setPermissions(out + "/a.zip", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    QStringList seen, open;
    std::mutex held;  // the stored archive reads on several threads
    const auto reader = std::make_shared<ArchiveReader>();
    reader->size = 64 * 1024;
    reader->read = [&](char* buffer, qint64 count, qint64 offset) -> qint64 {
      const std::lock_guard<std::mutex> one(held);
      for (const QFileInfo& f : QDir(out).entryInfoList(QDir::Files | QDir::Hidden)) {
        seen << f.fileName();
        if (f.permissions() & others) open << f.fileName();
      }
      const qint64 n = std::min<qint64>(count, 64 * 1024 - offset);
      std::memset(buffer, 'd', size_t(n));
      return n;
    };
    ASSERT_TRUE(zipAdd(out + "/a.zip", {{input, "dolka5.mdb", false, reader}}, c.options).ok);
    if (c.named) {
      EXPECT_FALSE(seen.isEmpty());
    }
    EXPECT_TRUE(open.isEmpty()) << open.join(' ').toStdString();
    EXPECT_EQ(QFile::permissions(out + "/a.zip") & others, 0);
  }
}

// The umask is the process's, changed while an archive is written: an
// archive written while another was had restored the other's owner-only
// mask, which stayed set after both. The second archive starts from inside
// the first's write; the first waits a while for it to get going.
TEST(Archive, TwoArchivesWrittenAtOnceLeaveTheUmaskAsItWas) {
  const mode_t before = ::umask(S_IWGRP | S_IWOTH);
  const QString input = folder("in/dolka5.mdb");
  writeFile(input, QByteArray(1024, 'd'));
  // An entry whose first read runs `first` (on one thread only).
  const auto entry = [&](const char* name, std::function<void()> first) {
    auto reader = std::make_shared<ArchiveReader>();
    auto once = std::make_shared<std::once_flag>();
    reader->size = 1024;
    reader->read = [once, first](char* buffer, qint64 count, qint64 offset) -> qint64 {
      std::call_once(*once, first);
      const qint64 n = std::min<qint64>(count, 1024 - offset);
      std::memset(buffer, 'd', size_t(n));
      return n;
    };
    return QList<ArchiveInput>{{input, name, false, reader}};
  };
  const ArchiveWriteOptions compressed{"", 6};
  std::promise<void> secondWriting, firstWritten;
  std::shared_future<void> firstDone = firstWritten.get_future().share();
  std::thread second;
  bool secondOk = false;
  const auto writeSecond = [&] {
    const auto inside = [&] {
      secondWriting.set_value();
      firstDone.wait();
    };
    secondOk = zipAdd(folder("two.zip"), entry("b", inside), compressed).ok;
  };
  const auto startSecond = [&] {
    second = std::thread(writeSecond);
    secondWriting.get_future().wait_for(std::chrono::milliseconds(300));
  };
  const bool firstOk = zipAdd(folder("one.zip"), entry("a", startSecond), compressed).ok;
  firstWritten.set_value();
  if (second.joinable()) second.join();
  const mode_t after = ::umask(before);
  EXPECT_TRUE(firstOk);
  EXPECT_TRUE(secondOk);
  EXPECT_EQ(after, mode_t(S_IWGRP | S_IWOTH));
}

// An archive that unpacks to more than the extraction may write (a small
// file that inflates to megabytes) stops at the cap: a failure that says
// why, the target as it was, nothing left beside it. The default cap is the
// free space less a reserve.
TEST(Archive, ExtractionStopsAtItsCap) {
  makeRawArchive(folder("bomb.zip"), {{"ok.txt", "fine"}, {"big.bin", QByteArray(3 << 20, '\0')}});
  ASSERT_LT(QFileInfo(folder("bomb.zip")).size(), 200000);
  const Tree before = {{"dolka5.mdb", "old data"}};
  makeTree(folder("parent/target"), before);

  const ArchiveResult r = zipExtract(folder("bomb.zip"), folder("parent/target"), "", 1 << 20);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains("空き容量")) << r.message.toStdString();
  EXPECT_EQ(readTree(folder("parent")), (Tree{{"target", "<dir>"}, {"target/dolka5.mdb", "old data"}}));

  EXPECT_TRUE(zipExtract(folder("bomb.zip"), folder("parent/target"), "", 4 << 20).ok);
  const qint64 cap = extractionCap(folder("parent/target/new"));
  EXPECT_GT(cap, 0);
  EXPECT_LT(cap, QStorageInfo(folder("parent")).bytesAvailable());
}

// An extracted file the disk does not take (a file-size limit, as a full
// disk) fails the extraction, saying why in the system's words and naming
// the file; the target stays as it was.
TEST(Archive, AnExtractedFileTheDiskDoesNotTakeSaysWhy) {
  makeTree(folder("src"), sampleTree());
  ASSERT_TRUE(zipFolder(folder("good.zip"), folder("src"), "pw").ok);
  makeTree(folder("parent/target"), {{"dolka5.mdb", "old data"}});
  const QByteArray said = testsupport::inChildProcess(
      [] { return zipExtract(folder("good.zip"), folder("parent/target"), "pw").message.toUtf8(); }, 16 * 1024);
  const QString text = QString::fromUtf8(said);
  EXPECT_TRUE(text.startsWith("ファイルを書き込めません。\n")) << said.toStdString();
  EXPECT_TRUE(text.endsWith("/dolka5.mdb\nファイルが大きすぎます。")) << said.toStdString();
  EXPECT_EQ(readTree(folder("parent")), (Tree{{"target", "<dir>"}, {"target/dolka5.mdb", "old data"}}));
}

// A failed read or write of the archiver is told in Japanese: a full disk
// as everywhere else (it had reached the user as the C library's "No space
// left on device"), the common reasons in the system's words, and every
// other system error too, with its number (the rare ones had reached the
// user in Qt's English, "Device or resource busy").
TEST(Archive, WriteFailuresAreToldInTheSystemsWords) {
  const std::pair<int, const char*> texts[] = {
      {ENOSPC, "ディスクの空き容量が不足しています。"}, {EDQUOT, "ディスクの空き容量が不足しています。"},
      {ENOENT, "ファイルが見つかりません。"},           {EACCES, "アクセスが拒否されました。"},
      {EPERM, "アクセスが拒否されました。"},           {EROFS, "読み取り専用のため書き込めません。"},
      {EIO, "ディスクの読み書きでエラーが発生しました。"}, {EFBIG, "ファイルが大きすぎます。"},
      {ENOTDIR, "フォルダが見つかりません。"},          {ENAMETOOLONG, "ファイル名が長すぎます。"},
      {EBUSY, "ファイルは使用中です。"},                {ESTALE, "ネットワーク上のドライブに接続できません。"},
      {EPROTO, "システムエラーが発生しました。（エラー番号 71）"}};
  for (const auto& [code, text] : texts) EXPECT_EQ(platform::ioErrorText(code).toStdString(), text);
  static const QRegularExpression latinWord("[A-Za-z]");
  for (int code = 0; code < 256; ++code)
    EXPECT_FALSE(platform::ioErrorText(code).contains(latinWord)) << platform::ioErrorText(code).toStdString();
}

// Opening, updating and extracting an archive that fails says why in the
// system's words, never libzip's or Qt's English ("Not a zip archive", "File
// name too long", "Too many levels of symbolic links"), and still names the
// file.
TEST(Archive, ArchiveFailuresSayWhyInTheSystemsWords) {
  makeTree(folder("src"), {{"a.txt", "one"}});
  ASSERT_TRUE(zipFolder(folder("good.zip"), folder("src"), "pw").ok);
  writeFile(folder("text.zip"), "this is not an archive");
  QFile::link(folder("loop.zip"), folder("loop.zip"));
  const QString longName(250, 'n');
  const struct {
    const char* what;
    std::function<ArchiveResult()> run;
    QString expected;
  } cases[] = {
      {"extracting a file that is not an archive", [] { return zipExtract(folder("text.zip"), folder("out"), ""); },
       "書庫を開けません。\n" + folder("text.zip") + "\n書庫の形式ではないか、書庫が壊れています。"},
      {"extracting an archive that is not there", [] { return zipExtract(folder("none.zip"), folder("out"), ""); },
       "書庫を開けません。\n" + folder("none.zip") + "\nファイルが見つかりません。"},
      {"adding to a file that is not an archive",
       [] { return zipAdd(folder("text.zip"), folderInputs(folder("src")), {"", 6}); },
       "書庫を開けません。\n" + folder("text.zip") + "\n書庫の形式ではないか、書庫が壊れています。"},
      {"a working folder whose name is too long",
       [&] { return zipExtract(folder("good.zip"), folder("out/") + longName, "pw"); },
       "作業フォルダを作成できません。\n" + folder("out") + "\nファイル名が長すぎます。"},
      {"extracting an archive name that is a link to itself",
       [] { return zipExtract(folder("loop.zip"), folder("out"), ""); },
       "書庫を開けません。\n" + folder("loop.zip") + "\nリンクが多すぎるか、循環しています。"},
      {"adding to an archive name that is a link to itself",
       [] { return zipAdd(folder("loop.zip"), folderInputs(folder("src")), {"", 6}); },
       "書庫を開けません。\n" + folder("loop.zip") + "\nリンクが多すぎるか、循環しています。"},
      {"a wrong password", [] { return zipExtract(folder("good.zip"), folder("out"), "wrong"); },
       "パスワードが違います。\na.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ArchiveResult r = c.run();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.toStdString(), c.expected.toStdString());
  }
}

// The archive's own open, write and commit tell their failure in the same
// words: an archive put in a folder that is not there (it was Qt's English
// "No such file or directory").
TEST(Archive, AnArchiveThatCannotBeWrittenSaysWhyInTheSystemsWords) {
  makeTree(folder("src"), {{"a.txt", "one"}});
  const QString archive = folder("none/a.zip");
  const ArchiveResult r = zipFolder(archive, folder("src"), "pw");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message.toStdString(), ("書庫を書き込めません。\n" + archive + "\nファイルが見つかりません。").toStdString());
}

// A failed backup names what failed: the archive being written when its disk
// takes no more (or tells so only when the archive is synced), the input
// when that input cannot be read. A large database fails the same way early
// in its many chunks (it was an internal error of the program, the chunks
// after the failure awaited though never started).
TEST(Archive, AFailureNamesTheFileThatFailed) {
  const QString input = folder("snapshot/dolka5.mdb"), large = folder("large/dolka5.mdb");
  writeFile(input, QByteArray(256 * 1024, 'd'));
  writeFile(large, QByteArray(24 << 20, 'd'));
  const auto unreadableOf = [](qint64 size) {
    const auto unreadable = std::make_shared<ArchiveReader>();
    unreadable->size = size;
    unreadable->read = [](char*, qint64, qint64) -> qint64 {
      errno = EIO;
      return -1;
    };
    return unreadable;
  };
  const struct {
    const char* what;
    QString input;
    rlim_t fileSizeLimit;  // 0: none; else a disk that takes no more past it
    bool syncRefused;      // a disk that tells of no room only when synced
    std::shared_ptr<const ArchiveReader> reader;
    QString expected;
  } cases[] = {
      {"archive's disk full", input, 64 * 1024, false, nullptr,
       "書庫を書き込めません。\n" + folder("out/full.bks") + "\nファイルが大きすぎます。"},
      {"archive's disk full, told at the sync", input, 0, true, nullptr,
       "書庫を書き込めません。\n" + folder("out/full.bks") + "\nディスクの空き容量が不足しています。"},
      {"input unreadable", input, 0, false, unreadableOf(256 * 1024),
       "書庫に追加できません。\n" + input + "\nディスクの読み書きでエラーが発生しました。"},
      {"archive's disk full in a large database's first chunks", large, 4 << 20, false, nullptr,
       "書庫を書き込めません。\n" + folder("out/full.bks") + "\nファイルが大きすぎます。"},
      {"large input unreadable", large, 0, false, unreadableOf(24 << 20),
       "書庫に追加できません。\n" + large + "\nディスクの読み書きでエラーが発生しました。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString archive = folder("out/full.bks");
    const QString result = folder("result.txt");
    QFile::remove(archive);
    QFile::remove(result);
    QDir().mkpath(folder("out"));
    // A child process, so that the file size limit is its own.
    const pid_t child = fork();
    if (child == 0) {
      if (c.fileSizeLimit > 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::optional<testsupport::RefusedSync> refused;
      if (c.syncRefused) refused.emplace();
      const ArchiveResult r = zipAdd(archive, {{c.input, "dolka5.mdb", false, c.reader}}, {"pw", 0});
      refused.reset();
      writeFile(result, r.ok ? QByteArray("ok") : r.message.toUtf8());
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(QString::fromUtf8(readFile(result)), c.expected);
    EXPECT_FALSE(QFile::exists(archive));
  }
}
