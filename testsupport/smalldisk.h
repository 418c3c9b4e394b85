#pragma once
// A small disk of its own for a child process: a file system of a few
// megabytes mounted over a folder, which the child can fill to the last
// byte while the rest of the test folder keeps its room.
//
//   const auto said = testsupport::onSmallDisk(folder, 4 << 20, [&] {
//     testsupport::fillDisk(folder + "/filler", -1);  // no room left
//     ...
//     return answer;
//   });
//   if (!said) GTEST_SKIP() << "no small file system can be mounted here";
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace testsupport {

// Runs `body` in a child process (testsupport::inChildProcess) that has a
// file system of `bytes` mounted on the existing `folder`, seen by that
// child only: as root, or in a user namespace where the system allows one.
// What the body answered; nothing when no such file system can be mounted.
std::optional<QByteArray> onSmallDisk(const QString& folder, qint64 bytes, const std::function<QByteArray()>& body);

// Writes the new file `path` until only `roomLeft` bytes are left on the
// disk of a file system of `diskBytes` (-1: until the disk refuses more).
// False when the file cannot be made.
bool fillDisk(const QString& path, qint64 diskBytes, qint64 roomLeft = -1);

}  // namespace testsupport
