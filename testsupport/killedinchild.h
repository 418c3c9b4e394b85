#pragma once
// A run stopped at any moment, as by a kill or a power cut: the body runs in
// a child process that is killed (SIGKILL) after `delayMicroseconds`, or let
// to finish when the delay is negative. Returns the child's run time in
// microseconds, so that a test can kill ever later across a whole run.
//
//   const qint64 whole = testsupport::killedInChild(copy, -1);
//   for (int step = 0; step <= 20; ++step) testsupport::killedInChild(copy, whole * step / 20);
#include <QtGlobal>

#include <functional>

namespace testsupport {

qint64 killedInChild(const std::function<void()>& body, qint64 delayMicroseconds);

}  // namespace testsupport
