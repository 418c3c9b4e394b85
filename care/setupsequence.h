#pragma once
// The setup sequence: refuse a root installation and an installed newer
// release, find the sister product, make the folder tree, check the release
// against the published one, ask before new databases, write the registry
// defaults and menu entries, keep a dated copy of the data, make the
// databases, clear the installer's flag, then offer the conversion or
// report completion. No widgets: the window only starts it.
#include <QString>

#include <optional>

#include "care/setupcontext.h"

namespace care {

enum class SequenceEnd {
  Finished,   // ran to its last step
  Stopped,    // stopped with its message; the program ends
  EndAtOnce,  // installation in the root folder: end without anything more
};

// The release code a release file's first line announces: "*" and the code,
// or the code alone; nothing when the line is empty or longer than 16.
std::optional<QString> announcedRelease(const QString& firstLine);

class SetupSequence {
 public:
  SetupSequence(SetupContext& context, bool unattended);

  // Form_ST.
  SequenceEnd run();

  // Steps, each usable on its own.
  void findSisterProduct();
  // WebVer_GetP: the trimmed first line of the release file, copied into
  // the staging folder first; nothing when it cannot be read.
  std::optional<QString> readReleaseFile();
  // The release check; false when it stopped the sequence with its message.
  bool releaseCheck();
  // Conv_StartP.
  void Conv_StartP();

  const QString& stepLabel() const { return step_; }
  bool newDatabase() const { return newDatabase_; }

 private:
  SequenceEnd steps();
  bool installedReleaseIsNewer();
  bool confirmNewDatabase();
  void clearInstallerFlag();

  SetupContext& context_;
  bool unattended_;
  QString step_;
  bool newDatabase_ = false;
};

// What the window's set-up state label says: "登 録 済" once registry Ver
// holds a value, else "未 登 録".
QString setUpStateText();
bool isInstalled();

// The load of the setup program without its window: a settings file that
// cannot be read ends it at once with the message naming the file; the
// resolution warning; then, when registry SetUp is exactly "True", the whole
// sequence without the window and SetUp := "False" (unless the sequence
// refused the root folder). True when the program is to end without showing
// its window.
bool loadSetup(SetupContext& context);

}  // namespace care
