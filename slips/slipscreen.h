#pragma once
// The model of a slip screen without widgets: every box as the text the user
// sees (the amount boxes live in the amount engine, so its calculations read
// and write them), the rules that run when a box gets and loses the focus,
// the focus chain, the function keys, the slip mode and the rate handlers.
// The estimate, sale and new-car screens share it; what differs is in their
// SlipFamily.
//
// Boxes are named as in the control tables: "Text5(3)", "Combo7(1)",
// "Label17", "Check1(4)" ("1" ticked, "0" clear), "Option1" ("1" chosen),
// "DTPicker1" ("yyyy/MM/dd" or empty).
#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/boxmodel.h"
#include "common/values.h"
#include "slips/slipamounts.h"
#include "slips/slipscreenchain.h"
#include "slips/slipscreenlimits.h"
#include "slips/slipfamily.h"
#include "slips/slipwork.h"
#include "slips/slipworkrecord.h"

namespace slips {

inline constexpr char16_t kDiscountTooLargeMessage[] = u"値引き過剰です。";
inline constexpr char16_t kPickFromListMessage[] = u"リストから選択してください。";
inline constexpr char16_t kPostalCodeMessage[] = u"郵便番号は８桁で入力してください。";

// SlipMode values.
namespace slipmode {
constexpr int New = 1, Loaded = 5;
}

// The system's tool-tip background (the title's colour of a new slip).
inline constexpr qint64 kToolTipBackColour = 0x80000018;

// What a function key asks of the screen.
// Ignored: a key of the screen that does nothing now (F9 on a new slip, F12
// while the slip is read-only).
enum class SlipKey { None, Ignored, Load, Print, Delete, Save, Help };

// Where a box's caret goes when it gets the focus.
using common::Caret;

// Work of other parts of the screen that the field rules start.
struct SlipScreenHooks {
  // The customer take-over by code (Win_Ret holds the code).
  std::function<void(const QString& code)> Tokui_Posn;
  // Whether the slip has a tax row linked (the tax frame is not button-face).
  std::function<bool()> taxRowLinked;
  // What the tax frame shows (light yellow or not), when the slip's life
  // keeps it.
  std::function<bool()> taxFrameMarked;
  // The tax row's amount for the month box (1) or the insurance box (5).
  std::function<void(int selector)> Tax_Month_p;
  // Where the slip's life keeps its mode and its read-only state; without
  // them the screen keeps its own.
  std::function<int()> slipMode;
  std::function<void(int mode)> setSlipMode;
  std::function<bool()> readOnly;
  // Before a box's leave rule: false when the slip cannot take it (its box
  // was shown).
  std::function<bool()> beforeLeave;
};

class SlipScreen : public common::BoxModel {
 public:
  explicit SlipScreen(const SlipFamily& kind);

  const SlipFamily& kind() const { return kind_; }
  // The slip's work record: from now on the boxes of its columns are its
  // fields, the amounts its amount engine, and the writes go to its row.
  void attach(SlipWorkRecord* record);
  SlipWorkRecord* record() const { return record_; }
  void setWork(SlipWork* work) { work_ = work; }
  SlipWork* work() const { return work_; }
  void setHooks(SlipScreenHooks hooks) { hooks_ = std::move(hooks); }
  // The slip has its own tax row linked (the tax frame shows it in colour).
  bool taxRowLinked() const { return hooks_.taxRowLinked && hooks_.taxRowLinked(); }
  // The tax frame shows light yellow: a linked tax row, or a loaded slip of
  // a kind that marks it so.
  bool taxFrameMarked() const {
    if (hooks_.taxFrameMarked) return hooks_.taxFrameMarked();
    return taxRowLinked() || (kind_.loadedMarksTaxFrame && slipMode() == slipmode::Loaded);
  }
  SlipAmounts& amounts() { return record_ ? record_->amounts() : ownAmounts_; }
  const SlipAmounts& amounts() const { return record_ ? record_->amounts() : ownAmounts_; }

  // Boxes.
  QString text(const QString& box) const override;
  void setText(const QString& box, const QString& text) override;
  int boxNumber(const QString& box) const override;
  QString numberedText(int number) const override { return textAt(*numbered_[size_t(number)]); }
  common::Number number(const QString& box) const { return common::N_chk(text(box)); }
  bool isOn(const QString& box) const { return text(box) == QLatin1String("1"); }
  // Every box the model has a text for (the view refreshes these).
  std::vector<QString> boxes() const;
  // The screen's own texts, to put back when a key's writes were undone.
  const std::map<QString, QString>& ownTexts() const { return texts_; }
  void restoreOwnTexts(const std::map<QString, QString>& texts) { texts_ = texts; }

  // The box's byte limit; null when it has none.
  const ByteLimit* byteLimitOf(const QString& box) const;
  // The byte limits of all the screen's boxes, by box.
  const std::map<QString, ByteLimit>& byteLimits() const { return byteLimits_; }

  // Field rules.
  Caret gotFocus(const QString& box) override;
  // True when the focus must go back to the box.
  bool lostFocus(const QString& box) override;
  // The customer code while it is typed.
  void changed(const QString& box);
  // A right-button release on an option ("Option1"): the warranty options
  // turn off; false for an option without that reset.
  bool optionRightReleased(const QString& box);
  void optionRightReleased(int option) { optionRightReleased(QStringLiteral("Option%1").arg(option)); }
  // Every option of the group of `column` off (the sale's 手形振出人).
  void optionsOff(const QString& column);
  // A mouse click on one of the check boxes: all nine are written.
  void checkBoxClicked();
  void label17DoubleClicked();
  // Where Enter, Down or Up send the focus from a box; empty: not the chain's.
  QString focusTarget(const QString& box, ChainKey key) const override;
  const std::vector<ChainStep>& chain() const { return chain_; }

  // Function keys (Windows key codes) and the help key of the settings.
  SlipKey functionKey(int keyCode, int helpKey) const;

  // Mode and the read-only state of an old slip.
  int slipMode() const { return hooks_.slipMode ? hooks_.slipMode() : slipMode_; }
  void setSlipMode(int mode);  // then Mode_DisP
  void Mode_DisP();
  qint64 titleBackColour() const { return titleColour_; }
  bool deleteVisible() const { return slipMode() == slipmode::Loaded; }
  bool readOnly() const { return hooks_.readOnly ? hooks_.readOnly() : readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }

  // Rate of the slip date and vehicle type. The tax kind is that of the
  // vehicle type of the slip on the screen: a new slip and a loaded one
  // each take their own.
  int taxKind() const { return taxKindOfVehicleType(); }
  int taxKindOfVehicleType() const;
  void DTPicker1_LostFocus();
  void Combo5_LostFocus();
  // The rate of the date and vehicle type the slip shows, the totals worked
  // out with it and written back. An estimate taken over as a sale keeps the
  // sale's date on the screen, so it takes that date's rate, not the one it
  // was made at.
  void takeRateOfShownDate();
  // The sub-totals, then every section of the work record; false when a
  // failure was shown.
  bool Writ_p();

  // Where the caret goes after a load or delete.
  void setCustomerCodeShown(bool shown) { customerCodeShown_ = shown; }
  bool customerCodeShown() const { return customerCodeShown_; }
  QString Focus_p() const;

  // The entry value of the amount boxes.
  const common::Number& Focus_Kin() const { return focusKin_; }

 private:
  bool leaveCustomerCode();
  bool leaveCustomer(const QString& box, int index);
  void lookUpPostalCode();
  bool leaveUsedCar(const QString& box, int index);
  bool leaveServicing();
  bool leaveAmount(const QString& box, int index);
  bool leaveTax(const QString& box, int index);
  bool leaveFeeRow(const QString& box, int index, int totalIndex, void (SlipAmounts::*sum)(),
                   Section section);
  bool leaveRecycling(const QString& box);
  bool leaveTradeIn(const QString& box, int index);
  bool leavePlan(const QString& box);
  bool leaveStaff(const QString& box);
  bool leaveContract(const QString& box, int index);
  bool leaveCost(const QString& box);
  bool leaveFeeName(const QString& box);
  bool leaveInsuranceStatus();
  bool leaveListBox(const QString& box, const QString& column, int choices);

  // The byte limit of the box: cut, message; true when the focus goes back.
  bool applyByteLimit(const QString& box);
  // The box shows its amount "#,###"; false when it was refused (beyond the
  // range, and for a box of the amount engine also no number or no plan),
  // the box back to what it held on entry.
  bool showAmount(const QString& box);
  void write(Section section);
  void setColumn(const QString& column, const QVariant& value);
  QString rateText() const;
  // What a box shows, found once per box (its text is read for every box
  // several times a key): the column of the slip table (of an option, its
  // group and the option's code there), and the amount field.
  struct BoxSlot {
    QString box;
    const SlipColumn* column = nullptr;
    QString optionCode;
    std::optional<SlipField> amount;
  };
  // A box's slot stays in place for the screen's life.
  const BoxSlot& slotOf(const QString& box) const;
  QString textAt(const BoxSlot& slot) const;

  const SlipFamily& kind_;
  SlipAmounts ownAmounts_;
  SlipWorkRecord* record_ = nullptr;
  std::unique_ptr<SlipWork> recordWork_;
  std::map<QString, QString> texts_;
  mutable std::unordered_map<QString, BoxSlot> slots_;
  mutable std::vector<const BoxSlot*> numbered_;  // by boxNumber
  const std::map<QString, ByteLimit> byteLimits_;  // by box
  std::vector<ChainStep> chain_;
  SlipWork* work_ = nullptr;
  SlipScreenHooks hooks_;
  common::Number focusKin_;
  QString entryText_;  // the text the amount box that has the focus showed on entry
  QString rememberedCode_;
  int slipMode_ = slipmode::New;
  qint64 titleColour_ = kToolTipBackColour;
  bool readOnly_ = false;
  bool customerCodeShown_ = false;
  int taxSelector_ = 0;
};

// The amount-engine field of a box ("Text5(3)" → t5_3, "Label40" → l40,
// "Combo3" → com3, "Label65" → tax); nothing for other boxes.
std::optional<SlipField> amountFieldOf(const QString& box);
// Amount boxes: plain digits while they have the focus, "#,###" otherwise.
bool isAmountBox(const QString& box);
// An amount box whose amount the system's range holds (common::kAmountLimit):
// the boxes shown alike that hold months, distances or mileages are not.
bool heldToAmountRange(const QString& box);
// "Text5(3)" → {"Text5", 3}; a plain name gives index -1.
std::pair<QString, int> splitBox(const QString& box);

}  // namespace slips
