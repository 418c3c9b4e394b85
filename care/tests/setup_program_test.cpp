/*
 * Runs the built setup executable as a separate process on the offscreen platform with one
 * configured screen, after setting the SetUp and msi flags. It expects the process to finish
 * unattended with exit code 0, both flags reset, paths and work area recorded, and both databases
 * made with their default rows.
 */
#include <QProcess>

#include "care/tests/setup_fixture.h"
#include "platform/db.h"

using namespace setup_fixture;

// The launcher's hand-over: the built program, started with SetUp "True" on
// an empty settings root and data folder, sets up and ends by itself.
TEST(SetupProgram, UnattendedRunEndsOnItsOwn) {
  const QString screen = testsupport::testFolder() + "/screen.json";
  writeFile(screen,
            R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1920, "height": 1080,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  setReg("SetUp", "True");
  setReg("msi", "True");

  QProcess setup;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The screen file describes a single 1920x1080 screen; WorkAreaWidth is expected to be 1920.
  env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screen);
  env.remove("DOLKA_PROGRAM_DIR");
  setup.setProcessEnvironment(env);
  setup.start(testsupport::builtProgram("setup"), {});
  // A box waiting for an answer would block here until the 60-second timeout, and the assertion
  // fails.
  ASSERT_TRUE(setup.waitForFinished(60000)) << "setup is waiting for someone";
  EXPECT_EQ(setup.exitCode(), 0);

  EXPECT_EQ(reg("SetUp"), "False");
  EXPECT_EQ(reg("msi"), "False");
  // With DOLKA_PROGRAM_DIR removed, AppPrgPath is expected to be the executable's own folder.
  EXPECT_EQ(reg("AppPrgPath"), QFileInfo(testsupport::builtProgram("setup")).absolutePath());
  EXPECT_EQ(reg("WorkAreaWidth"), "1920");
  const QString database = reg("HanPathName");
  ASSERT_TRUE(QFileInfo::exists(database));
  EXPECT_EQ(platform::Database::open(database).scalar("SELECT count(*) FROM ini").toInt(), 267);
  EXPECT_TRUE(QFileInfo::exists(reg("AppDatPath") + "/dolka5yot.mdb"));
}
