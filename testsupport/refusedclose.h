#pragma once
// A disk that tells of a failed write only when the file is closed, as a
// network disk may: the writes were taken into the cache, the server could
// not keep them. While a RefusedClose lives, closing a file whose path
// `refuses` fails with `code`; the descriptor is closed all the same, as the
// system closes it. Other files close as ever.
//
//   testsupport::RefusedClose refused([](const QString& path) { return path.endsWith(".bks"); });
#include <QString>

#include <cerrno>
#include <functional>

namespace testsupport {

class RefusedClose {
 public:
  explicit RefusedClose(std::function<bool(const QString& path)> refuses, int code = EIO);
  ~RefusedClose();
  RefusedClose(const RefusedClose&) = delete;
  RefusedClose& operator=(const RefusedClose&) = delete;
};

}  // namespace testsupport
