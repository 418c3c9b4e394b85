#pragma once
// Another program saving while a screen or a sheet is in the middle of the
// reads that belong together: as the first statement whose text holds
// `marker` starts, a connection of its own runs `save` in one transaction
// on another thread and is given up to half a second to commit. Reads left
// open to another program's commit go on after it (and show a mix of before
// and after); reads in one transaction hold the file, so the save goes in
// only once they have ended.
//
//   testsupport::SaveBetweenReads other(path, "tyu_t_op1", [](platform::Database& db) {
//     db.execute("UPDATE tyu_tmp SET t3_2 = 'after'");
//     db.execute("UPDATE tyu_t_op1 SET na = 'after'");
//   });
//   print();                                  // all "before", or all "after"
//   EXPECT_EQ(other.finish(), 0);             // the save went in after all
#include <QString>

#include <functional>
#include <future>

#include "platform/db.h"

namespace testsupport {

class SaveBetweenReads {
 public:
  using Save = std::function<void(platform::Database&)>;
  SaveBetweenReads(const QString& path, const QString& marker, Save save);
  ~SaveBetweenReads();
  SaveBetweenReads(const SaveBetweenReads&) = delete;
  SaveBetweenReads& operator=(const SaveBetweenReads&) = delete;

  // Whether the save was started (a statement with the marker ran).
  bool started() const { return saving_.valid(); }
  // Waits for the save: the error number it failed with, 0 when it went
  // in, -1 when it never started.
  int finish();

 private:
  void start();

  QString path_;
  QString marker_;
  Save save_;
  std::future<int> saving_;
};

}  // namespace testsupport
