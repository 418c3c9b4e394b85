#pragma once
// The slip and stock list window 窓: saved estimates, sale slips or new-car
// records to load, and the unsold stock cars or new-car records to take a
// vehicle from. A pick answers the row's number in Win_Ret; after the
// vehicle request Win_Mode tells which kind of number it is ("car" a stock
// number, "sin" a new-car record number).
#include <QString>
#include <QVariant>

#include "common/listscreen.h"
#include "pickers/host.h"
#include "pickers/pickcontext.h"

namespace pickers {

using platform::forms::GridData;

class SlipList {
 public:
  enum class Kind {
    None,             // a request the host never makes
    Estimates,        // mitumori
    SaleSlips,        // tyumon
    NewCarRecords,    // sinsya, to load
    StockCars,        // zaiko, unsold
    NewCarsToTakeOver // sinsya, to take a vehicle from
  };
  enum class VehicleOption { None, NewCars, Stock };  // Option1 新車, Option2 中古車

  SlipList(const HostProfile& host, PickContext& pick);

  // Opening: heading, vehicle-kind switch preselected by the host's settings
  // key, filter emptied, list built.
  void open();

  QString heading() const { return heading_; }
  bool kindFrameVisible() const { return kindFrameVisible_; }
  bool filterAvailable() const { return host_.vehicleKindSwitch; }
  VehicleOption vehicleOption() const { return option_; }
  Kind kind() const { return kind_; }

  // Option1 / Option2: the vehicle list switches and is built again.
  void chooseNewCars();
  void chooseStock();

  const QString& filter() const { return filter_; }
  void setFilter(const QString& text) { filter_ = text; }

  // Builds the list of the current Win_Mode. On a database error the box is
  // shown and the list keeps what it held. Slips are read newest first, a
  // page at a time: the first screenful at once, the rest as asked for.
  void List_p();
  const GridData& list() const { return screen_.list(); }
  // Rows past those read; the next page of them added to the list.
  bool hasMoreRows() const { return screen_.hasMoreRows(); }
  void readMoreRows() { screen_.readMoreRows(); }
  common::ListScreen& screen() { return screen_; }

  // The pick of a list row (0 = first row below the headings). True when the
  // window is to unload: Win_Ret holds the row's number (empty when the row
  // has none). False for a row that does not exist: nothing is answered.
  bool pick(int row);
  // A key pressed in the grid: the highlighted row is picked, as by a click.
  // A list without rows is left as by 戻る, nothing picked. True when the
  // window is to unload.
  bool pickByKey(int row);
  // 戻る and the close box: nothing picked.
  void cancel();

 private:
  Kind kindOfRequest() const;
  QString answerColumn() const;

  HostProfile host_;
  PickContext& pick_;
  QString heading_;
  bool kindFrameVisible_ = false;
  VehicleOption option_ = VehicleOption::None;
  QString filter_;
  Kind kind_ = Kind::None;
  common::ListScreen screen_;
};

}  // namespace pickers
