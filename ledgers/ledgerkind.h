#pragma once
// The ten code-and-name ledgers as rows of data: one ledger screen, and per
// program its captions, table, box labels and byte limits, tool tip, grid
// headings, layout and the rule of its own.
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace ledgers {

enum class LedgerRule {
  Plain,
  KeepIntakeSupplier,  // the supplier "00" (second-hand intake) is never deleted
  FeeName,             // the name is tested at 20 bytes on leaving; the title prints
  WeightTaxAmount,     // the name box is the weight-tax amount, kept in `na`
};

struct LedgerKind {
  QString programKey;
  QString caption;  // the window's
  QString title;    // the title label's
  QString table;
  QString codeLabel;
  int codeBytes = 2;
  QString nameLabel;
  int nameBytes = 0;       // typing stops here
  int nameCheckBytes = 0;  // tested again when the name box is left; 0: not
  QString nameTip;
  QString amountLabel;     // empty: the two-field screen
  int amountBytes = 0;
  QStringList headings;    // grid: code, name[, amount]
  LedgerRule rule = LedgerRule::Plain;
  // Layout in twips where the programs differ.
  QRect titlePlace;
  int nameWidth = 2625;
  bool statusBar = true;

  bool threeField() const { return !amountLabel.isEmpty(); }
  bool amountInName() const { return rule == LedgerRule::WeightTaxAmount; }
};

const std::vector<LedgerKind>& ledgerKinds();
// The row of a program key; nullptr for a key that is no ledger.
const LedgerKind* ledgerKind(const QString& programKey);

}  // namespace ledgers
