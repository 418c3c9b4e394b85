#pragma once
// The start checks of a screen and ending a program at once.
#include <QString>

#include <functional>

#include "common/frame_registry.h"
#include "common/frame_variant.h"
#include "platform/instance.h"

namespace common {

// Makes the checks of `which` for the program `programKey`, in order, and
// shows the message of the first that fails. True when all passed; the lock
// then holds this program's single-instance key. `instanceText` replaces the
// usual single-instance message when not empty.
bool startChecks(StartChecks which, const QString& programKey, platform::InstanceLock& lock,
                 const QString& instanceText = QString());

// The single checks, for programs that make them in an order of their own.
// `text` and `title` replace the usual box's when not empty.
bool singleInstance(const QString& programKey, platform::InstanceLock& lock,
                    const QString& text = QString(), const QString& title = QString());
bool registryReadable(const QString& programKey);
bool startedFromMenu(const QString& programKey);
bool rightVersion(const QString& programKey);
// The tools that start other programs: registry "AppPrgPath" names the
// program folder; empty, the box "アプリケーションがインストールされていません。" says so.
bool programFolderKnown();

// Ends the program at once: no unload step runs and no further event is
// handled. Under a test hook it only tells the hook and returns.
void endAtOnce();
// Tests: replace the end with `hook`; nullptr restores the real end.
void setEndAtOnceHook(std::function<void()> hook);

}  // namespace common
