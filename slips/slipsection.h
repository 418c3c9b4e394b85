#pragma once
// The sections of a slip: one writer per frame of a slip screen. The column
// table (slipcolumns.h) says which section writes each column; a slip kind
// says in which order a full write runs them (SlipFamily::writeOrder).
namespace slips {

enum class Section {
  None,       // written by its own handler (writeField) or by the lifecycle only
  Head,       // Writ_Head_p: customer code (estimate), slip date, tax rate, vehicle type
  Customer,   // Writ3_p:  得意先 / 車両情報 (t3_1 .. t3_12)
  UsedCar,    // Writ4_p:  中古車両情報 (t4_1 .. t4_7, dtp2, dtp3)
  Amounts,    // Writ5_p:  金額明細 (t5_0 .. t5_11); then TradeIn
  Taxes,      // Writ6_p:  税金・保険・等; then Amounts
  TaxableFees,     // Writ7_p:  販売諸費用（課税分）; then Amounts
  NonTaxableFees,  // Writ8_p:  販売諸費用（非課税分）; then Amounts
  TradeIn,    // Writ9_p:  下取明細
  Plan,       // Writ10_p: お支払いプラン
  Contract,   // Writ11_p: the sale's contract section and its six date pickers
  Staff,      // Writ12_p: 任意保険 / 担当者 (sale: also 登録名義人)
  Recycling,  // Writ13_p: リサイクル法関連費用明細 / 資金管理料金; then TaxableFees, NonTaxableFees
  Options,    // Writ_Opt_p: the warranty option and the instalment flag
  Totals,     // the results of the main recalculation: l58 .. l63, l40, l43, t15
};

}  // namespace slips
