#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include "platform/shell.h"
#include "testsupport/testsupport.h"

using platform::ShellRecorder;

TEST(Shell, OpensOnlyHttpAndHttpsAddresses) {
  const struct {
    const char* address;
    bool opened;
  } cases[] = {
      {"https://help.example.jp/dolka/estimate.html", true},
      {"http://help.example.jp/", true},
      {"HTTPS://help.example.jp/a.html", true},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"estimate.html", false},
      {"ftp://help.example.jp/", false},
      {"javascript:alert(1)", false},
      {"http:/estimate.html", false},
      {"", false},
  };
  for (const auto& c : cases) {
    ShellRecorder shell;
    EXPECT_EQ(platform::openWebAddress(c.address), c.opened) << c.address;
    EXPECT_EQ(shell.opened().size(), c.opened ? 1 : 0) << c.address;
  }
}

TEST(Shell, OpensExistingFoldersOnly) {
  ShellRecorder shell;
  const QString folder = testsupport::testFolder() + "/data";
  QFile file(folder + "/a.txt");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_TRUE(platform::openFolder(folder));
  EXPECT_FALSE(platform::openFolder(folder + "/a.txt"));
  EXPECT_FALSE(platform::openFolder(folder + "/missing"));
  EXPECT_FALSE(platform::openFolder(""));
  ASSERT_EQ(shell.opened().size(), 1);
  EXPECT_EQ(shell.opened().front(), QUrl::fromLocalFile(folder));
}

// The desktop's opener is a process of its own, found on the PATH: without
// one nothing opens and the caller is told; with one it gets the address.
TEST(Shell, OpensThroughTheDesktopOpenerOnThePath) {
  const QByteArray path = qgetenv("PATH");
  const QString folder = testsupport::testFolder() + "/bin";
  QDir().mkpath(folder);

  qputenv("PATH", "");
  EXPECT_FALSE(platform::openWebAddress("https://help.example.jp/"));

  const QString seen = testsupport::testFolder() + "/opened.txt";
  ASSERT_NO_FATAL_FAILURE(testsupport::writeOpener(folder, testsupport::openerRecordingInto(seen)));
  qputenv("PATH", folder.toLocal8Bit());
  EXPECT_TRUE(platform::openWebAddress("https://help.example.jp/a.html?q=1&r='x'"));
  qputenv("PATH", path);
  QFile got(seen);
  for (int i = 0; i < 100 && !got.exists(); ++i) QThread::msleep(50);
  QThread::msleep(50);
  ASSERT_TRUE(got.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(got.readAll()), "https://help.example.jp/a.html?q=1&r='x'") << "one argument, as given";
}

// An opener that finds nothing to open the address with (no browser on the
// machine) ends with a failure: the caller is told nothing opened.
TEST(Shell, AnOpenerThatFindsNoBrowserOpensNothing) {
  const QByteArray path = qgetenv("PATH");
  const QString folder = testsupport::testFolder() + "/bin";
  ASSERT_NO_FATAL_FAILURE(testsupport::writeOpener(folder, "echo 'no method available for opening' >&2\nexit 3\n"));
  qputenv("PATH", folder.toLocal8Bit());
  EXPECT_FALSE(platform::openWebAddress("https://help.example.jp/"));
  qputenv("PATH", path);
}
