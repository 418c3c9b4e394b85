#pragma once
// The databases a program works on, opened once while its main window loads
// and kept open to its end: the main database, the sister product's
// maintenance and postal-code databases (the link, read only), and the
// schedule database. The handles and flags are the running program's own.
//
//   F_Env();                       // where the screen uses it
//   if (!F_Open()) return;         // the program has ended
//   openSisterLink();              // FS_Open when the link is on, and the switch-off
#include <QString>

#include <functional>

#include "platform/db.h"
#include "schema/schema.h"

namespace common {

struct DbModule {
  platform::Database MainDb;   // every statement of the screens runs here
  platform::Database SeibiDb;  // the sister product's maintenance database
  platform::Database YubDb;    // its postal-code database (table yuubin)
  platform::Database YotDb;    // the schedule database
  bool SeibiOn = false;        // both linked databases are open
  bool SeibiErrMsgOn = false;  // registry SeibiErrMsg is "True"
  bool SeibiOpenErr = false;   // FS_Open did not finish
  QString StepName;
  QString PicPath;             // the vehicle-picture folder with a trailing "/"
};

// The running program's state.
DbModule& dbModule();
inline platform::Database& MainDb() { return dbModule().MainDb; }
inline platform::Database& SeibiDb() { return dbModule().SeibiDb; }
inline platform::Database& YubDb() { return dbModule().YubDb; }
inline platform::Database& YotDb() { return dbModule().YotDb; }

// Tests: close everything and clear the flags.
void resetDbModule();

// While the window is built: the main database opens on a worker thread and
// the engine reads its schema there; F_Open takes it over (or opens anew when
// the settings changed meanwhile). Nothing is reported here. `alsoOnWorker`
// runs on the same thread once the open is prepared: it builds fixed tables
// the start reads (built once, read-only after) and may compile the start's
// statements on the connection (OpenedAhead::keepPrepared).
void openMainDbAhead(const std::function<void(platform::OpenedAhead&)>& alsoOnWorker = {});

void F_Env();
// Each open returns false when it failed; it has then shown its two boxes
// and ended the program (endAtOnce), so the caller stops.
bool F_Open();
bool FS_Open();
bool FY_Open();
void F_Close();

// What a screen does with the link at its start: FS_Open only while registry
// Seibi is not "False"; when that did not finish, Seibi := "False" and the
// switch-off message. False when the program has ended.
bool openSisterLink();

// The database step of a screen's start, in the frame's order: F_Env, F_Open,
// FY_Open, then the link. False when the program has ended.
struct DatabaseSteps {
  bool env = true;
  bool schedule = false;
  bool link = false;
};
bool openDatabases(const DatabaseSteps& steps);

// Throws the system's "not open" error (3420) when `db` is not open.
void requireOpen(const platform::Database& db);

// Functions that need the link ask this first: true while the link is open;
// otherwise the link-needed message (only with SeibiErrMsgOn) and false.
bool linkReady();

// A file the system opens as one of its databases must hold that database's
// tables: an empty file or another program's database opens with the engine
// but is refused here (3049, "not a database of the system").
void requireSystemTables(const platform::Database& db, schema::DatabaseKind kind);
// What is wrong with a database file before it is archived or put in place:
// empty when it opens, passes the engine's check (the full one with
// `fullCheck`, else the quick one) and holds the system's tables; otherwise
// the reason in the system's words.
QString databaseFileFault(const QString& path, schema::DatabaseKind kind, bool fullCheck);

// File names of the databases.
inline const QString kMainDbFile = QStringLiteral("dolka5.mdb");
inline const QString kScheduleDbFile = QStringLiteral("dolka5yot.mdb");
inline const QString kMaintenanceDbFile = QStringLiteral("meka7dat.mdb");
inline const QString kPostalDbFile = QStringLiteral("yuubin7.mdb");

}  // namespace common
