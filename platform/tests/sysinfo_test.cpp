/*
 * Checks readSystemInfo two ways. FakeRoot points it at a folder under the test's folder instead
 * of "/", so each case decides which os-release and firmware files exist. The last test reads the
 * real machine and compares user, host name and kernel release with what getpwuid, gethostname and
 * uname report, and expects a positive work area.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/sysinfo.h"
#include "testsupport/testsupport.h"

using namespace platform;

namespace {

// A folder standing in for "/", holding only the files a case writes.
class FakeRoot {
 public:
  // FakeRoot never removes its folder, so every name gives a separate, possibly reused, folder.
  explicit FakeRoot(const QString& name = "root") : root_(testsupport::testFolder() + "/" + name) {
    QDir().mkpath(root_);
  }
  void write(const QString& path, const QByteArray& text) const { testsupport::writeFile(root_ + "/" + path, text); }
  SystemInfo read() const { return readSystemInfo(root_); }

 private:
  QString root_;
};

}  // namespace

TEST(SystemInfo, OperatingSystemFromOsRelease) {
  const struct {
    const char* file;
    const char* text;
    const char* productName;
    // The whole number before the first dot of VERSION_ID, so "24.10" gives 24 and "3.19.1" gives
    // 3; with no VERSION_ID it is 0.
    int version;
  } cases[] = {
      {"etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
       "Debian GNU/Linux 12 (bookworm)", 12},
      {"usr/lib/os-release", "# distribution facts\nPRETTY_NAME='Ubuntu 24.10'\nVERSION_ID=24.10\n", "Ubuntu 24.10", 24},
      {"etc/os-release", "PRETTY_NAME=\"Alpine Linux v3.19\"\nVERSION_ID=3.19.1\n", "Alpine Linux v3.19", 3},
      {"etc/os-release", "PRETTY_NAME=\"Old \\\"Classic\\\" 6.1\"\nVERSION_ID=6.1\n", "Old \"Classic\" 6.1", 6},
      {"etc/os-release", "PRETTY_NAME=Ten\nVERSION_ID=10.0\n", "Ten", 10},
      {"etc/os-release", "PRETTY_NAME=\"Arch Linux\"\nBUILD_ID=rolling\n", "Arch Linux", 0},
      {nullptr, nullptr, "", 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A fresh root per case, root1, root2 and so on, keeps an earlier case's os-release from being
    // found by the next one.
    FakeRoot root(QString("root%1").arg(++n));
    // The last case writes no file at all and expects an empty name and version 0.
    if (c.file) root.write(c.file, c.text);
    const SystemInfo info = root.read();
    EXPECT_EQ(info.productName, QString::fromUtf8(c.productName)) << (c.text ? c.text : "no file");
    EXPECT_EQ(info.osVersion, c.version) << (c.text ? c.text : "no file");
  }
}

TEST(SystemInfo, EtcOsReleaseWinsOverTheVendorCopy) {
  FakeRoot root;
  root.write("etc/os-release", "PRETTY_NAME=\"Local 2\"\nVERSION_ID=2\n");
  root.write("usr/lib/os-release", "PRETTY_NAME=\"Vendor 1\"\nVERSION_ID=1\n");
  EXPECT_EQ(root.read().productName, "Local 2");
}

TEST(SystemInfo, MakerAndModelFromFirmwareTablesOrEmpty) {
  FakeRoot root;
  SystemInfo info = root.read();
  EXPECT_EQ(info.manufacturer, "");
  EXPECT_EQ(info.model, "");
  EXPECT_EQ(info.serialNo, "");

  // Spaces and the newline around the value are trimmed, so "FUJITSU  \n" reads "FUJITSU".
  root.write("sys/class/dmi/id/sys_vendor", "FUJITSU  \n");
  root.write("sys/class/dmi/id/product_name", "ESPRIMO D588\n");
  root.write("sys/class/dmi/id/product_serial", "YM1A234567\n");
  info = root.read();
  EXPECT_EQ(info.manufacturer, "FUJITSU");
  EXPECT_EQ(info.model, "ESPRIMO D588");
  EXPECT_EQ(info.serialNo, "YM1A234567");
  EXPECT_EQ(info.productId, "") << "no product identifier on this platform";
}

TEST(SystemInfo, UserComputerKernelAndScreenOfThisMachine) {
  const SystemInfo info = readSystemInfo();
  const passwd* account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(info.userName, QString::fromLocal8Bit(account->pw_name));
  // The zeroed buffer and the size less one keep a closing NUL even when the name is cut short.
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(info.computerName, QString::fromLocal8Bit(host));
  utsname uts{};
  ASSERT_EQ(uname(&uts), 0);
  EXPECT_EQ(info.osBuild, QString::fromLocal8Bit(uts.release));
  EXPECT_TRUE(info.osDoubleByte);
  EXPECT_GT(info.workAreaWidth, 0);
  EXPECT_GT(info.workAreaHeight, 0);
}
