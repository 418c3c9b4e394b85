// Archives are exchanged with the distribution's 7z tool both ways.
#include <gtest/gtest.h>

#include "platform/archive.h"
#include "platform/tests/archive_fixture.h"

using namespace platform;
using namespace archive_fixture;

TEST(Archive7z, OurArchiveOpensWith7zAndThePassword) {
  // The 7z tests skip instead of failing where no 7z executable is on the search path.
  if (!has7z()) GTEST_SKIP() << "7z is not installed";
  makeTree(folder("src"), sampleTree());
  // The options are the password and the compression level, so this archive is both compressed and
  // encrypted.
  ASSERT_TRUE(zipAdd(folder("a.bks"), folderInputs(folder("src")), {"86,3(x)1", 5}).ok);

  // 7z takes the password glued to -p; a wrong one must end with a nonzero exit code, whereas -1
  // would mean 7z did not run.
  EXPECT_NE(run("7z", {"x", "-y", "-pwrong", "-o" + folder("bad"), folder("a.bks")}, folder("")), 0);
  ASSERT_EQ(run("7z", {"x", "-y", "-p86,3(x)1", "-o" + folder("out"), folder("a.bks")}, folder("")), 0);
  EXPECT_EQ(readTree(folder("out")), sampleTree());
}

TEST(Archive7z, StoredBackupArchiveOpensWith7zAndHere) {
  if (!has7z()) GTEST_SKIP() << "7z is not installed";
  Tree tree = sampleTree();
  QByteArray large(3 * 1024 * 1024 + 7, '\0');  // more than one block of the cipher's loop
  // The pattern changes every 4096 bytes, so the large file's blocks differ rather than repeating.
  for (int i = 0; i < large.size(); ++i) large[i] = char(i * 31 + i / 4096);
  tree["データ/大きい.mdb"] = large;
  // An empty file and an explicit folder entry check that both survive the round trip.
  tree["データ/空"] = QByteArray();
  tree["データ"] = "<dir>";
  makeTree(folder("src"), tree);
  // The space and quotes reach 7z intact because QProcess passes each argument separately, with no
  // shell in between.
  const QString password = "パス \"word\" 1";
  ASSERT_TRUE(zipAdd(folder("b.zip"), folderInputs(folder("src")), {password, 0}).ok);

  EXPECT_NE(run("7z", {"t", "-pwrong", folder("b.zip")}, folder("")), 0);
  ASSERT_EQ(run("7z", {"x", "-y", "-p" + password, "-o" + folder("7z"), folder("b.zip")}, folder("")), 0);
  EXPECT_EQ(readTree(folder("7z")), tree);
  EXPECT_FALSE(zipExtract(folder("b.zip"), folder("wrong"), "wrong").ok);
  const ArchiveResult r = zipExtract(folder("b.zip"), folder("here"), password);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(readTree(folder("here")), tree);

  // Adding to it afterwards keeps what it held.
  makeTree(folder("more"), {{"追加.txt", "more"}});
  // Level 0 again, so the added entry joins a stored archive.
  ASSERT_TRUE(zipAdd(folder("b.zip"), folderInputs(folder("more")), {password, 0}).ok);
  ASSERT_TRUE(zipExtract(folder("b.zip"), folder("after"), password).ok);
  tree["追加.txt"] = "more";
  EXPECT_EQ(readTree(folder("after")), tree);
}

TEST(Archive7z, ArchivesOf7zOpenHereWithEitherEncryption) {
  if (!has7z()) GTEST_SKIP() << "7z is not installed";
  makeTree(folder("src"), sampleTree());
  for (const char* method : {"-mem=AES256", "-mem=ZipCrypto"}) {
    SCOPED_TRACE(method);
    // mid(5) drops "-mem=", so "-mem=AES256" gives the archive AES256.zip and the output folder
    // AES256.
    const QString archive = folder(QString(method).mid(5) + ".zip");
    // The archive is built from "." inside src, so its entry names are relative to src, as
    // sampleTree's keys are.
    ASSERT_EQ(run("7z", {"a", "-tzip", "-mx1", method, "-ppass word", archive, "."}, folder("src")), 0);
    const QString out = folder(QString(method).mid(5));
    EXPECT_FALSE(zipExtract(archive, out, "wrong").ok);
    const ArchiveResult r = zipExtract(archive, out, "pass word");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(readTree(out), sampleTree());

    QByteArray damaged = readFile(archive);
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);  // inside dolka5.mdb
    writeFile(archive, damaged);
    EXPECT_FALSE(zipExtract(archive, out + "-damaged", "pass word").ok);
    // A failed extraction must not even create the target folder.
    EXPECT_FALSE(QFileInfo::exists(out + "-damaged"));
  }
}
