#pragma once
// The reason of a failed file or folder call as the user is told it.
#include <QString>

namespace platform {

// The errno `code` of a failed read, write, open or create in the system's
// own Japanese words for the common ones (a full disk, a missing file or
// folder, no access, a read-only disk, a disk error, a file too large, a
// name too long, a network disk gone, ...); any other as a system error with
// its number. Never the C library's or Qt's English.
QString ioErrorText(int code);

}  // namespace platform
