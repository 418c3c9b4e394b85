// Writes the template databases motdolka5.ktw and mot5yot.ktw, from which
// setup makes the main and the schedule database, into the given folder.
#include <QDir>

#include <cstdio>

#include "schema/ddl.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: maketemplates <folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  try {
    for (auto kind : {schema::DatabaseKind::Main, schema::DatabaseKind::Schedule})
      schema::makeDatabaseFile(folder + "/" + schema::templateFileName(kind), kind);
  } catch (const platform::DbError& e) {
    std::fprintf(stderr, "maketemplates: %s\n", e.what());
    return 1;
  }
  return 0;
}
