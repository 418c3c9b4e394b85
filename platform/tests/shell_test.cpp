#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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
