// ledger_taxins: the tax and insurance presets.
#include "ledgers/taxinsscreen.h"

int main(int argc, char** argv) { return ledgers::runTaxIns(argc, argv); }
