/*
 * Checks that the platform's folder lookups follow the XDG environment: the desktop comes from the
 * user's user-dirs.dirs when there is one, else HOME; application data and the default root, data
 * and backup folders sit under XDG_DATA_HOME, or HOME/.local/share once it is unset.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/folders.h"
#include "testsupport/testsupport.h"

using namespace platform;

namespace {

// A home folder of the test's own; the real one is put back afterwards.
class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHome_ = qgetenv("HOME");
    home_ = testsupport::testFolder() + "/home";
    qputenv("HOME", QFile::encodeName(home_));
  }
  void TearDown() override { qputenv("HOME", savedHome_); }

  void writeUserDirs(const QByteArray& text) {
    // The file goes where XDG_CONFIG_HOME points; a failed open returns from this helper only, and
    // the test keeps running.
    QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  QByteArray savedHome_;
  QString home_;
};

}  // namespace

TEST_F(FoldersTest, DesktopComesFromTheUsersXdgDirectories) {
  EXPECT_EQ(desktopFolder(), home_ + "/Desktop") << "without user-dirs.dirs";
  // $HOME in the written value must expand to the test's HOME.
  writeUserDirs("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n");
  EXPECT_EQ(desktopFolder(), home_ + "/デスクトップ");
}

TEST_F(FoldersTest, ApplicationDataAndTheSystemsFoldersFollowXdgDataHome) {
  const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  const QString root = dataHome + "/ドルカ５３データ";
  EXPECT_EQ(applicationDataFolder(), dataHome);
  EXPECT_EQ(defaultRootFolder(), root);
  EXPECT_EQ(defaultDataFolder(), root + "/Data");
  EXPECT_EQ(defaultBackupFolder(), root + "/BackUp");

  // TearDown puts back only HOME, not XDG_DATA_HOME.
  qunsetenv("XDG_DATA_HOME");
  EXPECT_EQ(applicationDataFolder(), home_ + "/.local/share");
  EXPECT_EQ(defaultDataFolder(), home_ + "/.local/share/ドルカ５３データ/Data");
}
