#pragma once
// The record tables of the stock record: which box shows each column of the
// stock car (zaiko) and of its vehicle data (car), how the box's text is
// written back and under which step a failure is reported. Loading (F3) and
// the save (F12) both go through them.
#include "common/recordtable.h"

namespace purchase {

struct StockTables {
  common::RecordTable stock;    // zaiko
  common::RecordTable vehicle;  // car
};

const StockTables& stockTables();

}  // namespace purchase
