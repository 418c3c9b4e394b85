#pragma once
// The pick-up windows as a slip screen shows them: modally, reading and
// writing pickContext() and, for op and tax_op, the host's labels. Every
// window works on the databases the program has open (common::MainDb(),
// common::SeibiDb()).
//
//   pickContext().Win_Mode = "mit";
//   showSlipList(estimateHost());
//   if (!pickContext().Win_Ret.isEmpty()) loadSlip(pickContext().Win_Ret);
#include "pickers/host.h"
#include "pickers/pickcontext.h"

namespace pickers {

// 窓: slips, stock cars and new-car records.
void showSlipList(const HostProfile& host);
// tokui: customers, vehicles, insurers, staff, accessory and special-equipment masters.
void showMasterLookup();
// op: the option lines of the slip; 戻る writes Label71 and Label72.
void showOptionLines(const HostProfile& host, HostLabels& labels);
// tax_op: the slip's taxes and insurance row; saving sets or empties Label70.
void showTaxInsurance(const HostProfile& host, HostLabels& labels);

}  // namespace pickers
