#pragma once
// Starting another program of the system. A program is named by its program
// key (its executable's name, e.g. "estimate") and started from the program
// folder by absolute path, without arguments, as a process of its own that
// is never waited for and never left behind as a zombie. Nothing outside the
// program folder can be started this way.
//
// The program folder is, first match wins:
//   1. the folder given to setProgramFolder() (tests);
//   2. $DOLKA_PROGRAM_DIR;
//   3. the folder of the running executable.
//
// Window state: a program started minimised finds DOLKA_START_MINIMISED=1 in
// its environment. The one program so started, the automatic backup, shows no
// window of its own, only the boxes of a failure, which must be seen: nothing
// reads the variable. A program started normally never has it, even when its
// starter had it.
#include <QString>

namespace platform {

inline constexpr char kStartMinimisedVariable[] = "DOLKA_START_MINIMISED";

enum class WindowState { Normal, Minimised };

enum class StartResult {
  Started,
  NotFound,  // no program file of that key in the program folder
  BadKey,    // not a plain program name (empty, a path, "..")
  Failed,    // the file is there but could not be started
  Exposed,   // others may rewrite the file or its folder: not started, the
             // user has been told (see startProgram)
};

QString programFolder();
// Overrides the program folder; an empty text returns to the default.
void setProgramFolder(const QString& folder);

// A plain program name: not empty, no "/", no "..", no NUL.
bool isProgramKey(const QString& key);
// Absolute path of the program file of a key; empty for a bad key.
QString programPath(const QString& key);

// A program file that users other than its owner may rewrite, or one in a
// folder where they may put or replace files, could hold anything by the
// time it runs: it is not started, and a box names it (Exposed). A group
// that is the user's own counts as the owner.
StartResult startProgram(const QString& key, WindowState state = WindowState::Normal);

// The one start of a file outside the program folder (a tool the system
// downloaded and checked): by absolute path, detached, without a shell or
// arguments, and only a regular file (not a link) whose SHA-256 is
// `keptSha256`. BadKey for a path that is not absolute, NotFound when no
// such regular file is there, Failed when its hash differs from the kept
// one or it cannot be started.
StartResult startVerifiedFile(const QString& absolutePath, const QString& keptSha256);

}  // namespace platform
