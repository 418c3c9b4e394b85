#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFile>

#include "platform/settings.h"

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
