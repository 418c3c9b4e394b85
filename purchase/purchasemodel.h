#pragma once
// The purchase screen without widgets: every control's text as the user sees
// it (check boxes and options "1" / "0", dates "yyyy/mm/dd" or empty), which
// controls show, the screen mode, and the rules of the entry boxes: what a
// box does when it gets and loses the focus, where Enter and the arrows go,
// the cost total, the byte limits, and the copies between seller and owner.
//
// The rules are tables of the model (common::BoxModelBase): further areas of
// the screen add their own steps and rules (addChain, onEntry, onLeave) next
// to those of the vehicle, cost, intake and repair boxes.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "common/boxmodelbase.h"
#include "common/values.h"

namespace purchase {

using common::Caret;
using common::ChainKey;

using common::ChainStep;

// Screen modes.
inline constexpr int kNewRecord = 1;
inline constexpr int kStoredRecord = 5;

// The byte limit of the vehicle and seller boxes.
inline constexpr int kLimitBytes = 40;

class PurchaseModel : public common::BoxModelBase {
 public:
  PurchaseModel();

  // Mode_DisP: the title in the Master_Color colour and BDel shown in
  // mode 5; the design colour and BDel hidden otherwise.
  void Mode_DisP();

  // Cost_Sum_p: cost total, tax rate, taxable base and "0".
  void Cost_Sum_p();
  // The twelve cost items as numbers, by item (1 to 12; 0 is unused).
  std::array<common::Number, 13> costs() const;
  // Their total.
  common::Number costTotal() const;
  // The first amount box the save would write beyond the system's range
  // (a cost, the profit, or the first cost when the total or the sale price
  // goes beyond it); "" when every amount is within.
  QString amountBeyondRange() const;

  // The owner and user captions of the certificate frame copy into the
  // seller's name or address while the intake frame shows.
  void Label52_Click() { copyToSeller("Text24", "Text4(1)"); }
  void Label51_Click() { copyToSeller("Text25", "Text4(2)"); }
  void Label50_Click() { copyToSeller("Text26", "Text4(1)"); }
  void Label49_Click() { copyToSeller("Text27", "Text4(2)"); }

  // Image1 shows the picture file `path` (empty: none), read again when the
  // file lying there is not the one shown before.
  void showPicture(const QString& path);
  int picturesShown() const { return picturesShown_; }

  // The remembered axle weights and the lookup flag of the certificate data.
  std::array<common::Number, 4>& JikuJyu() { return jikuJyu_; }
  bool Ruikata_Fr = false;

 private:
  void installRules();
  void amountRule(const QString& box, std::function<Caret()> entryCaret, std::function<void()> leave);
  bool byteLimit(const QString& box) { return limitBytes(box, {.bytes = kLimitBytes}); }
  void copyToSeller(const char* from, const char* to);

  std::array<common::Number, 4> jikuJyu_{};
  int picturesShown_ = 0;
};

// Amount boxes: the number a box's text reads as. Full-width digits and
// separators read as their half-width forms and a trailing "円" is dropped;
// anything else that is not a number reads as 0.
common::Number amountOf(const QString& text);
// A setting's text through "#,##0": a number shows grouped, any other text
// as it stands, an empty text stays empty.
QString groupedOrAsIs(const QString& text);

QString costBox(int item);  // "Text3(item)"

}  // namespace purchase
