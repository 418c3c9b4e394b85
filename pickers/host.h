#pragma once
// What a slip screen is to the pick-up windows. The three slip programs use
// the same windows; where they differ it is data of their profile, and the
// few labels the windows read and write travel in HostLabels.
#include <QString>
#include <QStringList>

#include <optional>

#include "common/settingcatalogue.h"

namespace pickers {

enum class HostProgram { Estimate, SalesOrder, NewCarEntry };

enum class WeightTaxSource {
  Master,  // the amounts of jyuu, in code order
  Fixed,   // the fixed list of the sale screen
};

// A table of saved slips that the slip list 窓 shows, and its slip-date column.
struct ListedSlips {
  QString table;
  QString dateColumn;
};

// The saved slips of each kind, as the slip screens name them.
struct SlipTableNames {
  ListedSlips estimates;      // the estimates ("mit" on the estimate and sale screens)
  ListedSlips saleSlips;      // the sale slips (the sale screen's own)
  ListedSlips newCarRecords;  // the new-car records ("mit" on their own screen; "sin" to take a vehicle from)
};

struct HostProfile {
  HostProgram program = HostProgram::Estimate;
  QString programKey;      // "estimate", ...
  QString workFamily;      // "mit", "tyu", "sin": the option work tables <family>_t_op1/2
  std::optional<common::IniKey> vehicleListKey;  // "True" opens the vehicle request on new-car records
  bool openEstimatesOnly = false;     // "mit" lists only estimates with idelfr = 0
  bool listsSaleSlips = false;        // any request but mit/car/sin lists the sale slips
  bool vehicleKindSwitch = true;      // 窓 has the 新車/中古車 switch and the type filter
  int stockDateWidth = 800;           // twips of 仕入日付 in the stock list
  WeightTaxSource weightTaxSource = WeightTaxSource::Master;
  bool presetCopiesCode = false;      // picking a tax preset also copies its code
  // The tables 窓 lists: the slip screen fills them from its slip kinds.
  SlipTableNames slips;

  QString optionTable(int list) const;  // list 0 accessories, 1 special equipment
};

HostProfile estimateHost();
HostProfile salesOrderHost();

// The estimates the sale may take: those no sale of their car has closed
// (a condition on mitumori). Its list shows them, and a pick is taken only
// while the estimate still is one.
QString openEstimatesRule();
// The stock cars 窓 offers: those no sale or delete has taken out of stock (a
// condition on zaiko). A pick is taken only while the car still is one.
QString inStockRule();
HostProfile newCarEntryHost();

// The fixed weight-tax amounts of the sale screen.
QStringList fixedWeightTaxList();

// The host screen's labels that the windows use. The host fills them before
// it shows a window and takes them back afterwards.
struct HostLabels {
  QString Label999;  // slip number on screen, six digits
  QString Label70;   // key of the slip's tax_op2 row; empty: none
  QString Label71;   // accessory total, written by op through 戻る
  QString Label72;   // special-equipment total, written by op through 戻る
};

}  // namespace pickers
