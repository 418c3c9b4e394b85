#pragma once
// Helpers for tests. Every test starts with:
//  - $DOLKA_SETTINGS_ROOT, $XDG_DATA_HOME, $XDG_CONFIG_HOME, $DOLKA_RUNTIME_DIR
//    pointing into a fresh folder of its own (testsupport::testFolder());
//  - message boxes answered by the recorder (default button unless told).
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

#include "platform/msgbox.h"

namespace testsupport {

// The current test's own folder (removed after the test).
QString testFolder();

// What message boxes were shown, and the answers to give.
class MsgBoxRecorder {
 public:
  static MsgBoxRecorder& instance();
  void reset();
  // Answers for the next boxes, in order; after them the default button.
  void queueAnswers(std::initializer_list<int> answers);
  const std::vector<platform::MsgBoxCall>& calls() const { return calls_; }
  QStringList texts() const;
  int answer(const platform::MsgBoxCall& call);

 private:
  std::vector<platform::MsgBoxCall> calls_;
  std::deque<int> answers_;
};

inline MsgBoxRecorder& msgBoxes() { return MsgBoxRecorder::instance(); }

// The database error number `f` fails with; 0 when it does not fail.
int errorOf(const std::function<void()>& f);

// Path of a program built by this build (for tests that start processes).
QString builtProgram(const QString& key);

}  // namespace testsupport
