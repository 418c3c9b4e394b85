/*
 * Opens each listed database that exists exclusively and keeps it in held_ until release or the
 * object's destruction.
 */
#include "care/exclusivedatabases.h"

#include <QDir>
#include <QFileInfo>

#include "care/careerror.h"

namespace care {

ExclusiveDatabases::ExclusiveDatabases(const QStringList& paths, const QString& work) {
  for (const QString& path : paths) {
    if (path.isEmpty() || !QFileInfo::exists(path)) continue;
    try {
      held_.push_back(platform::Database::open(path, {.exclusive = true}));
    } catch (const platform::DbError& e) {
      // Only a file already in use stops the constructor; any other open failure leaves that
      // database unheld and the loop goes on.
      if (e.number() == platform::dberr::FileInUse)
        throw CareError{e.number(), "データベースは他のプログラムで使用中です。\rすべてのプログラムを終了してから" + work +
                                        "してください。 " + QDir::toNativeSeparators(path)};
    }
  }
}

}  // namespace care
