#pragma once
// Registry values as setup and the launcher leave them, fake programs in the
// program folder that note when they run, and a menu window that records
// what the menu's rules ask of it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

#include "common/frame_checks.h"
#include "common/frame_registry.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/menutable.h"
#include "shell/menuwindowside.h"
#include "testsupport/testsupport.h"

namespace shelltest {

using common::regGet;
using common::regSave;

inline QString programFolder() { return testsupport::testFolder() + "/bin"; }
inline QString runFolder() { return testsupport::testFolder() + "/ran"; }
inline QString dataFolder() { return testsupport::testFolder() + "/data/dolka53"; }

// What setup writes and the launcher leaves before it starts the menu.
inline void installDefaults() {
  platform::setApplicationTitle("ドルカ53");  // as the menu sets it
  QDir().mkpath(programFolder());
  QDir().mkpath(runFolder());
  QDir().mkpath(dataFolder());
  const std::pair<const char*, QString> values[] = {
      {"Start", "mainmenu"},
      {"Rreturn", "Menu"},
      {"Deve", "False"},
      {"Ver", "5.3"},
      {"Rel", "250401"},
      {"MyCompany_MyName", "ミナヅ"},
      {"AppPrgPath", programFolder()},
      {"AppDatPath", dataFolder()},
      {"HanPathName", dataFolder() + "/dolka5.mdb"},
      {"WebHelpUrl", "https://help.example.jp/dolka53/"},
      {"WebHelpKey", "112"},
      {"menu1bc", "11389668"},
      {"menu2bc", "11664120"},
      {"menu3bc", "16777160"},
      {"PackMax", "8"},
      {"PackSuu", "1"},
      {"Be-Ta", "False"},
      {"BackUp", "40"},
      {"DayBackup", "True"},
  };
  for (const auto& [key, value] : values) testsupport::setRegistry(QString::fromUtf8(key), value);
  for (const shell::MenuSlot& slot : shell::menuSlots())
    if (!slot.defaultCaption.isEmpty()) testsupport::setRegistry(slot.key, slot.defaultCaption);
}

// A program of the system that writes, when it runs, whether it was started
// minimised into ran/<key>.
inline void fakeProgram(const QString& key) {
  const QString path = programFolder() + "/" + key;
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QString("#!/bin/sh\necho \"min=$DOLKA_START_MINIMISED\" > '%1/%2'\n")
              .arg(runFolder(), key)
              .toUtf8());
  f.close();
  f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// Waits for the fake program to run; its note, or empty when it did not.
inline QString ranNote(const QString& key, int timeoutMs = 3000) {
  const QString path = runFolder() + "/" + key;
  // A note that never came shows as an empty one below.
  (void)QTest::qWaitFor([&] { return QFileInfo(path).size() > 0; }, timeoutMs);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll()).trimmed();
}
inline bool ran(const QString& key, int timeoutMs = 3000) {
  return !ranNote(key, timeoutMs).isEmpty();
}

// The menu window as the rules see it.
class RecordingWindow : public shell::MenuWindowSide {
 public:
  void minimise() override { calls << "minimise"; }
  void closeMenu() override { calls << "close"; }
  void endProgram() override { calls << "end"; }
  void saveGeometry() override { calls << "geometry"; }
  void setBusy(bool busy) override { calls << (busy ? "busy" : "idle"); }
  void showCompactionProgress() override { calls << "progress"; }
  void closeCompactionProgress() override { calls << "progress closed"; }
  void whileProgressShows(const std::function<void()>& compaction) override { compaction(); }
  QStringList calls;
};

inline QStringList messageTexts() { return testsupport::msgBoxes().texts(); }

// Counts the program ends instead of ending.
class EndRecorder {
 public:
  EndRecorder() {
    common::setEndAtOnceHook([this] { ++ends_; });
  }
  ~EndRecorder() { common::setEndAtOnceHook(nullptr); }
  int ends() const { return ends_; }

 private:
  int ends_ = 0;
};

// While it lives, every registry write fails (as on a settings file this
// program cannot replace).
class ReadOnlyRegistry {
 public:
  ReadOnlyRegistry() { platform::setSettingsReadOnly(true); }
  ~ReadOnlyRegistry() { platform::setSettingsReadOnly(false); }
  ReadOnlyRegistry(const ReadOnlyRegistry&) = delete;
  ReadOnlyRegistry& operator=(const ReadOnlyRegistry&) = delete;
};

}  // namespace shelltest
