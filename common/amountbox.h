#pragma once
// Amount boxes, as every screen with one handles them: on entry the box shows
// its number as plain digits, all selected; on leaving it shows the number in
// the screen's display format, while a text that is no number stays as typed
// (and counts 0). The value stored is the box's number in whole yen.
//
// Every amount of the system lies within ±kAmountLimit: an amount is checked
// where it enters (typed, pasted, imported, picked or read from a ledger), and
// one beyond the range is refused with kAmountRangeMessage.
#include <QString>
#include <QStringView>
#include <QVariant>

#include "common/values.h"

class QWidget;

namespace common {

// The largest amount of the system, either sign.
inline constexpr long long kAmountLimit = 999'999'999;
inline constexpr char16_t kAmountRangeMessage[] = u"金額は ±999,999,999 の範囲で入力してください。";
// Where a box's amount is stored as the number it reads, a text that is no
// number is refused with this.
inline constexpr char16_t kNotANumberMessage[] = u"数値を入力してください。";

// True when `amount` lies within ±kAmountLimit.
bool amountInRange(const Number& amount);
// The same for what a box or a stored value reads as (N_chk: a text that is
// no number reads 0; a stored number too large to read exactly is beyond).
bool amountInRange(const QString& text);
bool amountInRange(const QVariant& stored);
// Shows kAmountRangeMessage when the text's amount is beyond the range; true
// when it is within.
bool checkAmountRange(const QString& text);
// True when `text` holds an amount beyond the range other than the one
// `heldText` holds, however written (older data may hold one beyond the
// range, which the clerk did not type).
bool beyondRangeUnlessHeld(const QString& text, const QString& heldText);
// Leaving an amount box: an amount beyond the range shows the message and
// puts `entryText` back into `text`; true when refused (the focus goes back
// to the box). The amount the box held on entry is never refused
// (beyondRangeUnlessHeld): the saves check the range themselves.
bool refuseBeyondRange(QString& text, const QString& entryText);

// A plan's interest rate lies within the range and is not negative.
inline constexpr char16_t kPlanRateMessage[] = u"金利は０以上で入力してください。";
// Shows the message a plan's rate box refuses `text` with (kNotANumberMessage,
// kAmountRangeMessage, or kPlanRateMessage for a negative rate); true when the
// rate is taken. No text is no rate yet, and taken.
bool checkPlanRate(const QString& text);
// Leaving a rate box: as refuseNoNumber and refuseBeyondRange, and a negative
// rate shows kPlanRateMessage and puts `entryText` back into `text`; true
// when refused. The rate the box held on entry is never refused.
bool refusePlanRate(QString& text, const QString& entryText);

// True when `text` is no amount: neither blank nor a number.
bool notAnAmount(const QString& text);
// A save's check of an amount it stores as the number it reads: a text that is
// no number shows kNotANumberMessage, an amount beyond the range the range's
// message; true when the amount can be stored (a blank box is 0).
bool checkAmountToStore(const QString& text);
// Leaving a box whose amount is stored as the number it reads (0 for a text
// that is no number): such a text shows kNotANumberMessage and `text` gets
// back `entryText`, so that the box never shows one text while 0 is stored;
// true when refused. What the box held on entry is never refused here (the
// clerk did not type it): the saves check it themselves.
bool refuseNoNumber(QString& text, const QString& entryText);

// The text on entry: N_chk of the box as plain digits ("24,600" → "24600";
// empty or no number → "0").
QString amountOnEntry(const QString& text);
// The text on leaving: the number in `pattern` ("#,###": 3700 → "3,700", 0 →
// ""); an empty box or a text that is no number is returned unchanged.
QString amountOnLeave(const QString& text, QStringView pattern);
// What the box stores: its number in whole yen (a half away from zero); 0 for
// a text that is no number. Callers check the range first (checkAmountRange).
QVariant amountToStore(const QString& text);

// What an amount box's limit counts of its text: the number as it reads,
// full-width digits and signs as their half-width forms, without the
// grouping commas ("１２，３００" counts 5, as "12300").
QString amountCountedForm(const QString& text);
// A text box of the form builder (or an editable list's edit part) whose
// limit counts amountCountedForm, and which takes the middle button's paste
// and a drop where Ctrl+V puts a paste: over the figure its entry selected,
// or at the caret (never beside the figure where the pointer is).
void countAsAmount(QWidget* box);

// The two handlers on a text box or an editable combo box: entry and leave as
// above, the leave formatted in `pattern`. An amount beyond the range is
// refused on leaving (refuseBeyondRange): the message, the box gets back what
// it held on entry and the focus comes back to it. `characters` (0: the box's own) is what a
// text box of the form builder takes as typed or pasted, counted as
// countAsAmount does; a paste of more is refused whole with a message.
void bindAmountBox(QWidget* box, QStringView pattern, int characters = 0);

}  // namespace common
