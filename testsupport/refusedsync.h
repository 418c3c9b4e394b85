#pragma once
// A disk that says it is full only when a file's data is synced, as a
// network disk does: the writes were taken into the cache, the server's
// disk had no room. While a RefusedSync lives, every fsync and fdatasync
// of the test program fails with ENOSPC; the writes themselves go through.
//
//   testsupport::RefusedSync refused;
//   EXPECT_NE(platform::replaceFile(path, bytes), 0);

namespace testsupport {

// Every fsync and fdatasync the test program has made, refused or not: the
// disk waits of what it did.
int syncsMade();

class RefusedSync {
 public:
  RefusedSync();
  ~RefusedSync();
  RefusedSync(const RefusedSync&) = delete;
  RefusedSync& operator=(const RefusedSync&) = delete;
};

}  // namespace testsupport
