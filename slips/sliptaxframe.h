#pragma once
// The taxes and insurance frame of a slip screen (税金・保険・等): its amounts
// come from the slip's own tax row (tax_op2, key l70), which the user keeps
// in the tax_op window. While the slip has a row linked the frame is light
// yellow, and leaving the month box or the insurance-period box looks the
// matching amount up in the row again.
//
//   SlipTaxFrame tax(slip, slipPickWindows(estimateFamily()));
//   tax.Frame1_MouseUp();     // the window, then the row into the boxes
//   tax.Tax_Month_p(5);       // Text6(6) := the premium of the period in Text6(5)
//
// The one "linked" flag is the slip's (SlipLifecycle::taxRowMarked): a new
// slip starts unlinked, loading a saved slip links it when its row exists,
// and the import here links it when the window left a row.
#include <QString>
#include <QVariant>

#include <optional>

#include "slips/sliplifecycle.h"
#include "slips/sliptakeoverwindows.h"

namespace slips {

// Frame back colours (decimal BGR as the settings store colours).
inline constexpr qint64 kTaxRowLinkedColour = 0xC0FFFF;  // light yellow
inline constexpr qint64 kButtonFaceColour = 0x8000000F;  // the system's button face

// The box Tax_Month_p serves.
namespace taxlookup {
constexpr int Month = 1;      // Text6(1) → Text6(2) from car1 … car12
constexpr int Insurance = 5;  // Text6(5) → Text6(6) from jib12 … jib37
}  // namespace taxlookup

class SlipTaxFrame {
 public:
  SlipTaxFrame(SlipLifecycle& slip, const SlipPickWindows& windows);

  bool linked() const { return slip_.taxRowMarked(); }
  qint64 frameColour() const { return frameColourOf(linked()); }
  static qint64 frameColourOf(bool linked) { return linked ? kTaxRowLinkedColour : kButtonFaceColour; }

  // A click on the frame: the tax_op window, then the row it left into the
  // month, tax, weight-tax, period and premium boxes, the subtotal and the
  // work record. Without a row the frame goes unlinked and the boxes stay.
  void Frame1_MouseUp();
  // One amount looked up in the linked row for the box of `selector`
  // (taxlookup). A month or period the row has no column for, or no linked
  // row, leaves the box as it is, without a message.
  void Tax_Month_p(int selector);

  // The period box's text for the row's chosen period jibco (1 → "12" …
  // 6 → "37"); nothing for any other value.
  static std::optional<QString> periodText(const QVariant& jibco);

 private:
  bool ownRowForTheWindow();
  void importRow(const platform::Recordset& row);
  std::optional<QVariant> linkedValue(const QString& column) const;

  SlipLifecycle& slip_;
  const SlipPickWindows& windows_;
};

}  // namespace slips
