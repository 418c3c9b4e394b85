#pragma once
// What a slip screen's start reads and decides after the frame has opened its
// databases, and what its end button does before the window unloads. The
// view applies the start's decisions to its controls.
#include <QString>
#include <QStringList>

#include <functional>

#include "common/masters.h"
#include "slips/slipfamily.h"

namespace slips {

// Design amounts of the weight-tax list.
inline const QStringList kWeightTaxDesignList = {"8,800",  "13,200", "25,200", "31,500",
                                                 "37,800", "50,400", "56,700"};
inline constexpr char16_t kLinkSwitchedOffMessage[] = u"ファイルエラー！　メカリオンを切り離します。";
inline constexpr char16_t kCodeCaption[] = u"得意先ｺｰﾄﾞ";
inline constexpr char16_t kKanaCaption[] = u"カ ナ";
// Where Label2 moves to label the kana box when the code box is hidden (twips).
inline constexpr int kKanaCaptionLeft = 1450;
// Payment rows of the amounts frame, widened when pictures are off (twips).
inline const QStringList kPaymentCaptions = {"Label102", "Label103", "Label104", "Label105", "Label39"};
inline const QStringList kPaymentBoxes = {"Text5(8)", "Text5(9)", "Text5(10)", "Text5(11)", "Label40"};
inline constexpr int kWidePaymentCaptionWidth = 1755;
inline constexpr int kWidePaymentBoxLeft = 2040;
inline constexpr int kWidePaymentBoxWidth = 2400;

struct SlipStartState {
  bool customerCodeVisible = false;  // Text1; else Label2 reads "カ ナ" at kKanaCaptionLeft
  bool developerLabels = false;      // the working labels are shown
  bool pictureOn = true;             // picture button and image; else wider payment rows
  QString discountCaption;           // Label12
  QStringList vehicleTypes;          // Combo5's list; empty: the list stays as designed
  QStringList feeNames;              // every one of Combo7(1..8)
  QStringList weightTaxAmounts;      // appended to Combo3's design list
  int stagedPicturesDeleted = 0;
};

// The start's own steps in their order: tax kind, vehicle types, the registry
// link switch, fee names, developer labels, System_System_no1, pictures,
// discount caption, the screen's staging folder (slippicturefiles.h),
// weight-tax amounts. Each list whose
// table cannot be read is left as designed.
SlipStartState readSlipStart(const SlipFamily& kind);

using common::Taipu_Getp;

// The database work of a screen's start (the new slip, the option sums and
// totals) in one write group, so that the start waits for the disk once (and
// once more for each box a step shows, which holds no lock open). The
// steps show their own errors; a failed commit shows the "Form_Load" box,
// unless a step has told its cause already (a full disk: one box).
void inOneCommit(const std::function<void()>& steps);

// The end button's own work: empties the three work tables and writes ini
// System_System_no "-99". A failure shows its box; the screen still ends.
void emptyWorkTables(const SlipFamily& kind);

}  // namespace slips
