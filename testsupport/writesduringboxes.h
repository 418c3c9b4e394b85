#pragma once
// Another program writing to the database while each message box waits for
// the user: a box must never keep the write lock of a save or delete that is
// still open. While a WritesDuringBoxes lives, every box first has a
// connection of its own write a row to the file at `path`, then is answered
// as the recorder answers it.
//
//   testsupport::WritesDuringBoxes other(path);
//   record.save();                       // shows "... 有りません。"
//   EXPECT_EQ(other.failures(), std::vector<int>{0});
#include <QString>

#include <vector>

#include "platform/db.h"
#include "testsupport/testsupport.h"

namespace testsupport {

class WritesDuringBoxes {
 public:
  explicit WritesDuringBoxes(const QString& path);
  ~WritesDuringBoxes();
  WritesDuringBoxes(const WritesDuringBoxes&) = delete;
  WritesDuringBoxes& operator=(const WritesDuringBoxes&) = delete;
  // For each box so far, the error number the other program's write failed
  // with; 0 when it was written.
  const std::vector<int>& failures() const { return failures_; }

 private:
  platform::Database other_;
  std::vector<int> failures_;
  BeforeEachBox boxes_;  // last: gone before what it writes with
};

}  // namespace testsupport
