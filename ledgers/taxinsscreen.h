#pragma once
// The tax and insurance ledger `ledger_taxins`: its window, the frame, the
// preset model and the thin view that binds them, the start and the program.
#include "ledgers/codeboxscreen.h"
#include "ledgers/taxpreset.h"

namespace ledgers {

inline const QString kTaxInsProgram = QStringLiteral("ledger_taxins");

class TaxInsScreen : public CodeBoxScreen<TaxPresetLedger> {
 public:
  TaxInsScreen();

  // The start: frame checks and database, the list, Com1's list, the
  // snapshot and the stored size. False when the program has ended.
  bool start();

  QTableView* list() const { return list_; }

 private:
  void bindBoxes();
  void collect() override;
  void showBoxes() override;
  void showWeightTaxList();
  void showList() override;
  std::span<const int> listColumnTwips() const override;
};

int runTaxIns(int argc, char** argv);

}  // namespace ledgers
