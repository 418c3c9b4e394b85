#pragma once
// The tax and insurance ledger without widgets: one preset of tax_op1 (the
// automobile tax by month of registration, the weight tax, the compulsory
// insurance by period and the usual period) as the texts its boxes show,
// the mode, the list of presets, the weight-tax chooser and the lookup,
// pick, save and delete.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "schema/families.h"
#include "common/weighttax.h"
#include "ledgers/ledgermode.h"
#include "platform/dbrecordset.h"
#include "platform/forms_listgrid.h"

namespace ledgers {

using platform::forms::GridData;

class TaxPresetLedger {
 public:
  static constexpr int kMonths = schema::families::kTaxMonths;
  static constexpr int kPeriods = schema::families::kPremiumPeriods;
  static constexpr int kNameCheckBytes = 40;

  // The boxes.
  QString code;                              // Text1
  QString name;                              // Text5
  std::array<QString, kMonths> months;       // Text2(1) … Text2(12): car1 … car12
  QString weightTax;                         // Com1's text: jyu
  QStringList weightTaxList;                 // Com1's list
  std::array<QString, kPeriods> premiums;    // Text4(1) … Text4(6): jib12 … jib37
  int period = 0;                            // Option1(1) … Option1(6); 0 none

  // Start: the list of presets and Com1's list of the weight-tax master.
  void load();

  LedgerMode mode() const { return mode_; }
  bool deleteShown() const { return mode_ == LedgerMode::Change; }
  std::optional<qint64> titleColour() const { return ledgers::titleColour(mode_); }
  // The presets in code order: code and name. Shown whenever there are any.
  const GridData& presets() const { return presets_; }
  bool listShown() const { return !presets_.rows.empty(); }
  common::WeightTaxChooser& chooser() { return chooser_; }

  // Clear_p: the list read again, every box and the period emptied (the
  // chooser keeps its ticks and options), new mode.
  void Clear_p();
  void enterCode() { remembered_ = code; }
  // The code box holds another code than the remembered one.
  bool codeRetyped() const { return code != remembered_; }
  // What the boxes other than the code box hold (amounts however they are
  // written) and the period chosen.
  QStringList boxValues() const;
  // The code box left: the lookup (lookUpCode). Changed when the code differs
  // from the remembered one (the list's current row then goes to its heading).
  CodeLookup leaveCode();
  // The name box left: over 40 bytes the message and the longest beginning
  // within 40 bytes.
  void leaveName();
  // A click of 軽, エコカー, a period or a reduction.
  void Jyu_List_p();
  // A click on list row `row` (0 = the first preset): the preset read again
  // (readPicked). False when it could not be read (told; code, boxes and
  // mode as they were).
  bool pick(int row);

  // 保存: true when the preset was written and the screen cleared; else a
  // message has been shown and focusAfterRefusal() names the box for the
  // focus ("" for none).
  bool save();
  const QString& focusAfterRefusal() const { return refusal_.focus(); }
  // 削除: true when the preset was deleted and the screen cleared.
  bool remove();

 private:
  void readList();
  void Rec_DisP(const platform::Recordset& row);
  void emptyBoxes();

  LedgerMode mode_ = LedgerMode::New;
  QString remembered_;
  GridData presets_;
  common::WeightTaxChooser chooser_;
  SaveRefusal refusal_;
};

}  // namespace ledgers
