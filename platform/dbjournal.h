#pragma once
// Inside the database layer: how a connection keeps its commit journal.
#include <sqlite3.h>

namespace platform {

// The name of the engine's file layer the connections open through: the
// machine's own, but for a commit journal already beside its database, which
// is opened as it stands (see dbjournal.cpp).
const char* keptJournalFiles();

// The connection, its schema read, keeps its journal between commits and
// wipes only its header, instead of making and deleting it each time; its
// wait for another program's lock is `busyTimeoutMs` again after.
void keepJournal(sqlite3* handle, int busyTimeoutMs);

}  // namespace platform
