#pragma once
// Inside the database layer: how a connection keeps its commit journal.
#include <sqlite3.h>

namespace platform {

// The name of the engine's file layer the connections open through: the
// machine's own, but for the commit journals: one already beside its
// database is opened as it stands, and a kept one is wiped as its commit
// lets go of the database (see dbjournal.cpp).
const char* keptJournalFiles();

// The connection, its schema read, keeps its journal between commits and
// wipes only its header, instead of making and deleting it each time; its
// wait for another program's lock is `busyTimeoutMs` again after.
void keepJournal(sqlite3* handle, int busyTimeoutMs);

}  // namespace platform
