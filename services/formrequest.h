#pragma once
// The order-form request screen without its widgets: the orderer's shipping
// data kept in `ini` (`Tuumon_User*`), the price from the maker's price
// table, the order's checks and the hand-over to the order mail.
//
// Boxes by their table names: Text1 … Text9, Combo1 … Combo3, DTPicker1
// ("yyyy/mm/dd"), and the price labels Label18 … Label21.
#include <QString>

#include <map>

#include "common/boxmodel.h"
#include "services/ordermail.h"

namespace services {

class FormRequest : public common::BoxModel {
 public:
  enum class PriceState { NoTable, Download, Price };

  // The free-mail provider whose mail may not arrive, with its two domains.
  struct FreeMail {
    QString company;
    QString domains[2];
  };
  static const FreeMail& freeMail();

  // BoxModel.
  QString text(const QString& box) const override;
  void setText(const QString& box, const QString& text) override;
  common::Caret gotFocus(const QString& box) override;
  bool lostFocus(const QString& box) override;
  QString focusTarget(const QString& box, common::ChainKey key) const override;

  // The start's own steps: the scratch folder made and emptied, the price
  // list fetched and the price state set.
  void start();
  // User_DisP: the stored orderer's data, today's date, no price shown.
  void User_DisP();

  // Enter in Text4 or Text5: the next box when it holds 12 characters or
  // more; otherwise the message, and empty (the focus stays).
  QString enterInNumber(const QString& box);
  // An item picked in a combo box: the box the focus goes to.
  QString picked(const QString& combo);
  // Text8_LostFocus: at most one free-mail box.
  void Text8_LostFocus();

  // 申請_Click. `focus` is the box of a failed check; `close` says the
  // screen is to close (the mail was tried).
  struct OrderEnd {
    QString focus;
    bool close = false;
  };
  OrderEnd order();

  // The price list and table.
  PriceState priceState() const { return priceState_; }
  bool priceFrameShown() const { return frameShown_; }
  const QString& priceTableName() const { return tableName_; }
  void Command2_Click();
  void Command3_Click();
  void Price_ReCalcP();

  // Where the scratch copies go, and the price table in the data folder.
  // The scratch folder is empty when the data folder is not named in full
  // (an empty or relative setting, or the root).
  static QString dataFolder();
  static QString scratchFolder();
  QString priceTablePath() const;

  OrderForm orderForm() const;

 private:
  void setPriceState(PriceState state);
  // The four price labels emptied.
  void clearPrices();
  bool freeMailWarning(int domain);
  // The check boxes of the order; the box to go to when one fails.
  QString checkOrder() const;
  void store();
  void calculate();

  std::map<QString, QString> texts_;
  PriceState priceState_ = PriceState::NoTable;
  bool frameShown_ = false;
  QString tableName_;
};

}  // namespace services
