#pragma once
// Databases held exclusively while they are copied away or replaced, so that
// no program, on this machine or on another one that shares the data
// folder, has them open meanwhile, and none writes into a file that is gone
// afterwards. A database that is missing or does not open as one holds
// nobody either, and is replaced as it is.
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/db.h"

namespace care {

class ExclusiveDatabases {
 public:
  // Throws CareError 3045 while any program has one of `paths` open; its
  // text asks to end every program before `work` ("復元", "セットアップ").
  ExclusiveDatabases(const QStringList& paths, const QString& work);
  // Lets them go before the object does (the new files are then opened).
  void release() { held_.clear(); }

 private:
  std::vector<platform::Database> held_;
};

}  // namespace care
