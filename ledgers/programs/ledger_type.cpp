// ledger_type: a code-and-name ledger on the ledger screen.
#include "ledgers/ledgerscreen.h"

int main(int argc, char** argv) { return ledgers::runLedger(QStringLiteral("ledger_type"), argc, argv); }
