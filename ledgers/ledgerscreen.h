#pragma once
// The ledger screen: its window from the control table, the frame, the
// model and the thin view that binds them, the start and the program.
#include "ledgers/codeboxscreen.h"
#include "ledgers/ledger.h"

namespace ledgers {

class LedgerScreen : public CodeBoxScreen<Ledger> {
 public:
  explicit LedgerScreen(const LedgerKind& kind);

  // The start: frame checks and database, the grid, the snapshot and the
  // stored size. False when the program has ended.
  bool start();

  QTableView* grid() const { return list_; }

 private:
  void bindBoxes();
  void bindPrint();
  void collect() override;
  void showBoxes() override;
  void showList() override;
  std::span<const int> listColumnTwips() const override;
};

// The program of a ledger: the screen of `programKey`, then the event loop.
int runLedger(const QString& programKey, int argc, char** argv);

}  // namespace ledgers
