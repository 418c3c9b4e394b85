#pragma once
// The rules of the buyback screen "車両買取契約書" on top of its contract
// record: where the caret goes on entry, the 40-byte cut of the seller and
// vehicle boxes, the amounts that follow from the appraisal, the focus
// chain, and the take-over of a customer or a vehicle from the sister
// product's database through the lookup window.
#include <functional>

#include "documents/buybackrecord.h"

namespace documents {

class BuyBackScreen : public BuyBackRecord {
 public:
  using Lookup = std::function<void()>;  // shows the lookup window modally

  explicit BuyBackScreen(platform::Database& db, FocusRequest focus = {});

  // The boxes of the seller and the vehicle that hold at most 40 bytes.
  static QStringList limitedBoxes();
  // The number boxes Text1(7) … Text1(12): the mileage and the amounts.
  static QStringList amountBoxes();
  // The amounts the balance and the sale price are worked out from: the
  // appraisal, the debt and the unexpired settlement.
  static QStringList typedAmounts();

  // Label8 "得意先名": the seller's boxes from a customer picked in the lookup.
  void takeOverCustomer(const Lookup& lookup);
  // Label3 "車  　名": the vehicle's boxes from a vehicle picked in the lookup.
  void takeOverVehicle(const Lookup& lookup);

  // The save of F12 / 保存: a box holding more than 40 bytes is cut with the
  // message and gets the focus, and nothing is saved; else the record's save.
  bool saveContract();

 private:
  bool leaveAmount(const QString& box);
  void takeOver(const QString& mode, const QString& passed, const Lookup& lookup, const QString& table,
                const QString& routine, const std::function<void(const QStringList& values)>& fill,
                const QStringList& columns);
};

}  // namespace documents
