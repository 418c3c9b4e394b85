#pragma once
// Take-overs of a slip screen: records that already exist copied into the
// slip instead of being typed. The customer, the trade-in vehicle, the
// insurer and the staff member come from the sister product's database (the
// link), the vehicle from a stock car (zaiko) or a whole new-car record
// (sinsya with its option lines). The estimate, sale and new-car screens run
// the same code on their own slip family; the windows are their profile's.
//
//   SlipTakeOver takeOver(slip, screen, windows);
//   QString focus = takeOver.Frame13_MouseUp();   // customer pick; "" leaves the focus
//
// Each click handler returns the box the focus goes to afterwards, empty when
// it stays where it is. Database failures show the "<routine> ﾌﾟﾛｼｰｼﾞｬｰ" box;
// a take-over that touches several rows or tables runs in one transaction, so
// a failure leaves the slip as it was.
#include <QString>

#include <optional>

#include "slips/slipkappu.h"
#include "slips/sliplifecycle.h"
#include "slips/slipscreen.h"
#include "slips/sliptakeoverwindows.h"
#include "slips/sliptextfit.h"

namespace slips {

inline constexpr char16_t kLoadVehicleQuestion[] = u"車両を読み込みますか？";
inline constexpr char16_t kLoadVehicleTitle[] = u"車両選択";

// What a take-over of a row of the link copies and where it goes.
struct LinkedRow;

class SlipTakeOver {
 public:
  SlipTakeOver(SlipLifecycle& slip, SlipScreen& screen, const SlipPickWindows& windows);

  // ---- customer (得意先) ----
  // Ignored for a loaded slip; the link closed gives the link-needed message.
  QString Frame13_MouseUp();
  // The tokui row of `code` into Text1 and the customer boxes (Text3(6), the
  // company name, stays); found or not, the customer section is written and
  // the focus goes to the vehicle name.
  QString Tokui_Posn(const QString& code);

  // ---- vehicle (車両情報) ----
  // Ignored for a loaded slip. 窓 for a stock car or a new-car record, the
  // question, then Zaiko_Posn or New3_p; the focus to the first customer box.
  QString Frame8_MouseUp();
  // Stock car `stockId` into the vehicle, used-car and price columns of the
  // work row; customer, taxes, fees, trade-in and options stay. False when
  // nothing was taken over (its box has been shown).
  bool Zaiko_Posn(const QString& stockId);
  // New-car record `recordNumber` with its option lines becomes the new
  // slip under the counter's next number, dated today, without customer code
  // and chosen picture file. Its tax row is copied under the slip's number
  // so the slip never changes the record's row. False when nothing was
  // taken over (the "New3_p ﾌﾟﾛｼｰｼﾞｬｰ" box has been shown).
  bool New3_p(const QString& recordNumber);

  // ---- trade-in vehicle (下取明細) ----
  // The customer's vehicles (by the name in Text3(2)), then Car_Posn whether
  // or not one was picked.
  QString Frame7_MouseUp();
  // The syaryo row of `code` into the trade-in boxes; found or not, the
  // trade-in section is written and the focus goes to Text9(1).
  QString Car_Posn(const QString& code);

  // ---- insurer and staff ----
  // The picked name into Text12(5) (insurer) / Text12(6) (staff); true when
  // one was picked. The work record takes it when the box is written.
  bool Label87_Click();
  bool Frame5_MouseDown();

 private:
  bool editingLoadedSlip() const { return slip_.mode() == SlipMode::Edit; }
  bool pickName(const QString& request, const QString& column);
  // The row of `code` in the link into the work row as `row` says (nothing
  // when there is none), the cuts told, then its section written. The box
  // the focus goes to; "" when it failed and the "<routine> ﾌﾟﾛｼｰｼﾞｬｰ" box
  // has been shown.
  QString takeLinkedRow(const LinkedRow& row, const QString& code);
  void copyStockRow(const platform::Recordset& stock, const QString& stockId, bool kappu, SlipTextFit& fit);
  QString ownTaxRow(const QString& recordNumber, const QString& number);
  // Each take-over fits its texts to the screen's boxes and the columns,
  // and says so once when one was cut.
  SlipTextFit textFit() const;

  SlipLifecycle& slip_;
  SlipScreen& screen_;
  const SlipPickWindows& windows_;
};

}  // namespace slips
