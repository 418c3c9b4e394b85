#pragma once
// The taxes and insurance window tax_op: the slip's own row of tax_op2
// (automobile tax by month of registration, weight tax, compulsory
// insurance by period and the period chosen), filled by hand or from a
// preset of tax_op1. The host keeps the row's key in Label70; saving with an
// empty name deletes the row.
#include <QString>
#include <QStringList>

#include <array>

#include "schema/families.h"
#include "common/weighttax.h"
#include "pickers/host.h"
#include "platform/forms_listgrid.h"
#include "pickers/pickcontext.h"
#include "platform/dbrecordset.h"

namespace pickers {

using platform::forms::GridData;
using common::WeightTaxChooser;

class TaxInsurance {
 public:
  static constexpr int kNameBytes = 40;
  static constexpr int kMonths = schema::families::kTaxMonths;
  static constexpr int kPeriods = schema::families::kPremiumPeriods;

  struct Boxes {
    QString code;                          // Text1, hidden: the preset's code
    QString name;                          // Text5
    std::array<QString, kMonths> months;   // Text2(1) … Text2(12)
    QString weightTax;                     // Com1's text
    QStringList weightTaxList;             // Com1's list
    std::array<QString, kPeriods> premiums;  // Text4(1) … Text4(6): 12, 13, 24, 25, 36, 37 months
    int period = 0;                        // Option1(1) … Option1(6) chosen; 0 none
  };

  TaxInsurance(const HostProfile& host, HostLabels& labels, PickContext& pick);

  // Window load: the presets and the weight-tax list.
  void load();
  // Window activation: the slip's row into the boxes, or the slip number as
  // the name of a new row.
  void activate();

  Boxes& boxes() { return boxes_; }
  const Boxes& boxes() const { return boxes_; }
  WeightTaxChooser& chooser() { return chooser_; }
  // A click of 軽, エコカー, a period or a reduction.
  void Jyu_List_p();

  // The presets as the grid shows them: code and name.
  const GridData& presets() const { return presets_; }
  // Grid click or key: the preset of the row into the boxes. False when that
  // failed (its box has been shown).
  bool copyPreset(int row);

  // Leaving the name box: over 40 bytes the message and the first twenty
  // characters. True when it was cut.
  bool leaveName();
  // Month and premium boxes entered ("#0") and left ("#,###").
  static QString enteredAmount(const QString& box);
  static QString leftAmount(const QString& box);

  // 保存: the row added, changed or (empty name) deleted. False when an
  // amount box holds a text that is no number or an amount beyond the
  // range, the database refused, or a new row's slip number already keys
  // another slip's row: its box has been shown, Label70 and the rows are as
  // they were, and the window stays.
  bool Save_p();
  // 保存 and 戻る answer nothing.
  void clearAnswer();

 private:
  void fillFrom(const platform::Recordset& row, bool withCode);
  bool deleteRow();
  bool storeRow();

  HostProfile host_;
  HostLabels& labels_;
  PickContext& pick_;
  Boxes boxes_;
  WeightTaxChooser chooser_;
  platform::Recordset presetRows_;
  GridData presets_;
};

}  // namespace pickers
