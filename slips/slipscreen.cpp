/*
 * Binds a slip screen's named boxes, such as "Text5(3)", to the work record's columns, the amount
 * engine's fields or a plain text map, and reacts as the clerk moves through them. Entering an
 * amount box shows its value as plain digits and keeps its text and, for some boxes, its value.
 * Leaving a box goes by its array name to checks, a recalculation in SlipAmounts and a write of
 * the box's section. attach binds the record; write and setColumn do nothing while no work is
 * bound. Function keys, the slip mode, the first focus and the tax rate are decided here too.
 */
#include "slips/slipscreen.h"

#include <stdexcept>

#include "common/amountbox.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/ini.h"
#include "common/text.h"
#include "common/valuestax.h"
#include "platform/clock.h"
#include "platform/dberror.h"
#include "platform/msgbox.h"
#include "slips/sliperrors.h"
#include "slips/slipscreenlimits.h"
#include "slips/sliptextfit.h"

namespace slips {

using common::N_chk;
using common::Number;
namespace fmt = common::fmt;

namespace {

// ASCII only: full-width letters and digits make a box name unsplittable.
bool isNameChar(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_';
}

}  // namespace

// A second value of -1 means no index: "Text5(3)" gives {"Text5", 3}, while "Text1", "(3)",
// "Text5()" and "Text5(3a)" each come back whole with -1.
std::pair<QString, int> splitBox(const QString& box) {
  // "Name(digits)": the name ASCII letters, digits and "_", the index ASCII digits.
  const qsizetype open = box.indexOf(u'('), close = box.size() - 1;
  if (open <= 0 || close <= open + 1 || box[close] != u')') return {box, -1};
  for (qsizetype i = 0; i < open; ++i)
    if (!isNameChar(box[i])) return {box, -1};
  for (qsizetype i = open + 1; i < close; ++i)
    if (box[i] < u'0' || box[i] > u'9') return {box, -1};
  return {box.left(open), box.mid(open + 1, close - open - 1).toInt()};
}

// The box's name becomes a work column, which fieldOfColumn turns into an amount field: "Text5(3)"
// gives "t5_3", "Label38" gives "l38". Labels with an index and Text boxes without one have no
// field.
std::optional<SlipField> amountFieldOf(const QString& box) {
  const auto [array, index] = splitBox(box);
  QString column;
  // These three boxes do not follow the naming patterns, so they are matched first.
  if (box == QLatin1String("Label65")) column = QStringLiteral("tax");
  else if (box == QLatin1String("Combo3")) column = QStringLiteral("com3");
  else if (box == QLatin1String("Text15")) column = QStringLiteral("t15");
  else if (index < 0 && array.startsWith(QLatin1String("Label"))) column = "l" + array.mid(5);
  else if (index >= 0 && array.startsWith(QLatin1String("Text")))
    column = QStringLiteral("t%1_%2").arg(array.mid(4)).arg(index);
  if (column.isEmpty()) return std::nullopt;
  return fieldOfColumn(column);
}

namespace {

// Amount boxes: they show plain digits while they have the focus.
bool isAmountBox(const QString& array, int index) {
  // Each array lists its amount indices; Text7, Text8, Text10, Text13 and Text15 count at any
  // index.
  if (array == QLatin1String("Text4")) return index >= 3 && index <= 5;
  if (array == QLatin1String("Text5") || array == QLatin1String("Text6")) return index >= 1;
  if (array == QLatin1String("Text9")) return index >= 7;
  if (array == QLatin1String("Text11")) return index == 1 || index == 2;
  return array == QLatin1String("Text7") || array == QLatin1String("Text8") ||
         array == QLatin1String("Text13") || array == QLatin1String("Text10") ||
         array == QLatin1String("Text15");
}

}  // namespace

bool isAmountBox(const QString& box) {
  const auto [array, index] = splitBox(box);
  return isAmountBox(array, index);
}

// Not the number boxes shown as amounts that hold no yen: the used car's
// warranty months and distance and its mileage, the tax frame's months (the
// month taxed from, the weight tax's and the insurance's periods), the
// trade-in's mileage. The range of the system's amounts is not theirs.
bool heldToAmountRange(const QString& box) {
  const auto [array, index] = splitBox(box);
  // Text4 is never held, whatever its index.
  if (!isAmountBox(array, index) || array == QLatin1String("Text4")) return false;
  // For example Text6(4) is an amount box but not held to the range, while Text6(2) is.
  if (array == QLatin1String("Text6")) return index != 1 && index != 4 && index != 5;
  return !(array == QLatin1String("Text9") && index == 9);
}

namespace {

// Boxes whose entry sets the entry value.
bool setsEntryValue(const QString& array, int index) {
  // Text4, Text10 and Text15 show amounts but never set the value a later leave compares against.
  return isAmountBox(array, index) && array != QLatin1String("Text4") &&
         array != QLatin1String("Text10") && array != QLatin1String("Text15");
}

// Only the first two characters are compared, so choices above 9 can never match: with 5 choices
// "3、…" passes and "6、…" fails.
bool startsWithListChoice(const QString& text, int choices) {
  for (int n = 1; n <= choices; ++n)
    if (text.left(2) == QString::number(n) + QStringLiteral("、")) return true;
  return false;
}

}  // namespace

// The amount engine's writes go through this screen's write, so they reach the work record once
// one is attached.
SlipScreen::SlipScreen(const SlipFamily& kind)
    : kind_(kind), ownAmounts_(kind.amounts), byteLimits_(slips::byteLimits(kind)), chain_(focusChain(kind)) {
  ownAmounts_.setWriter([this](SlipWriter part) {
    switch (part) {
      case SlipWriter::Amounts: write(Section::Amounts); break;
      case SlipWriter::Plan: write(Section::Plan); break;
      case SlipWriter::Totals: write(Section::Totals); break;
    }
  });
}

// ---- boxes ----

namespace {

// The work record through the columns' own writers.
class RecordWork : public SlipWork {
 public:
  explicit RecordWork(SlipWorkRecord& record) : record_(record) {}
  void write(Section section) override { record_.writeSection(section); }
  void setColumn(const QString& column, const QVariant& value) override { setColumns({{column, value}}); }
  // Every field is set first and then all of them are written in one writeFields call; setColumn
  // goes through here with a single pair.
  void setColumns(const std::vector<std::pair<QString, QVariant>>& values) override {
    QStringList columns;
    for (const auto& [column, value] : values) {
      record_.setField(column, value.toString());
      columns << column;
    }
    record_.writeFields(columns);
  }
  QVariant column(const QString& column) const override { return record_.field(column); }

 private:
  SlipWorkRecord& record_;
};

bool isOptionGroup(const SlipColumn* c) { return c && c->form == DisplayForm::Options; }

// The code of an option box in its group's column: "1" for the group's first.
QString optionCode(const SlipColumn& group, const QString& box) {
  // The code is the box's position in the group's comma list, counted from 1: box "B" in "A,B,C"
  // gives "2".
  return QString::number(group.control.split(QLatin1Char(',')).indexOf(box) + 1);
}

// The option group (warranty op1_2, the sale's issuer fr11) that holds a box.
const SlipColumn* optionGroupOf(const QString& box, SlipKind kind) {
  const SlipColumn* c = slipColumnsOf(kind).control(box);
  return isOptionGroup(c) ? c : nullptr;
}

}  // namespace

// A null record unbinds the screen: recordWork_ is dropped and work_ becomes null.
void SlipScreen::attach(SlipWorkRecord* record) {
  record_ = record;
  recordWork_ = record ? std::make_unique<RecordWork>(*record) : nullptr;
  work_ = recordWork_.get();
}

// Each box's column, option code and amount field are worked out once, on first use, and then
// served from slots_.
const SlipScreen::BoxSlot& SlipScreen::slotOf(const QString& box) const {
  if (const auto it = slots_.find(box); it != slots_.end()) return it->second;
  BoxSlot slot;
  slot.box = box;
  slot.column = slipColumnsOf(kind_.kind).control(box);
  if (isOptionGroup(slot.column)) slot.optionCode = optionCode(*slot.column, box);
  slot.amount = amountFieldOf(box);
  return slots_.emplace(box, std::move(slot)).first->second;
}

int SlipScreen::boxNumber(const QString& box) const {
  // Every call adds a new number, even for a box already numbered.
  numbered_.push_back(&slotOf(box));
  return int(numbered_.size()) - 1;
}

QString SlipScreen::text(const QString& box) const { return textAt(slotOf(box)); }

QString SlipScreen::textAt(const BoxSlot& slot) const {
  // A column wins only while a record is attached; otherwise the amount field, then the text map,
  // is read, and an unknown box reads empty.
  if (const SlipColumn* c = record_ ? slot.column : nullptr) {
    // An option box reads "1" only when the group's column holds this box's own code.
    if (isOptionGroup(c)) return record_->field(*c) == slot.optionCode ? QStringLiteral("1") : QStringLiteral("0");
    return record_->field(*c);
  }
  if (slot.amount) return amounts().text(*slot.amount);
  const auto it = texts_.find(slot.box);
  return it == texts_.end() ? QString() : it->second;
}

void SlipScreen::setText(const QString& box, const QString& text) {
  const BoxSlot& slot = slotOf(box);
  if (const SlipColumn* c = record_ ? slot.column : nullptr) {
    if (!isOptionGroup(c)) {
      record_->setField(*c, text);
    } else if (text == QLatin1String("1")) {
      record_->setField(*c, slot.optionCode);
    } else if (record_->field(*c) == slot.optionCode) {
      record_->setField(*c, QStringLiteral("0"));
    }
    // A column box never touches the amount engine or the text map.
    return;
  }
  if (slot.amount) amounts().setText(*slot.amount, text);
  else texts_[box] = text;
}

std::vector<QString> SlipScreen::boxes() const {
  // Only boxes kept in the text map are listed, not those backed by a column or an amount.
  std::vector<QString> out;
  for (const auto& [box, text] : texts_) out.push_back(box);
  return out;
}

QString SlipScreen::focusTarget(const QString& box, ChainKey key) const {
  return chainTarget(chain_, box, key);
}

// ---- entering a box ----

Caret SlipScreen::gotFocus(const QString& box) {
  const auto [array, index] = splitBox(box);
  if (box == QLatin1String("Text1")) {
    // The code on entry is kept so that leaveCustomerCode can tell whether it changed.
    rememberedCode_ = text(box);
    return Caret::End;
  }
  if (!isAmountBox(array, index)) return Caret::End;
  const Number value = number(box);
  // This value is what the leave handlers compare the new amount with, to skip a recalculation
  // when nothing changed.
  if (setsEntryValue(array, index)) focusKin_ = value;
  // Every amount box gets its own text back when its amount is refused.
  entryText_ = text(box);
  // With this kind's flag, a text that does not parse as a number is left as it stands, only
  // selected.
  if (kind_.entryShowsOnlyNumbersPlain && !common::parseNumber(entryText_)) return Caret::SelectAll;
  // The rate box shows one decimal ("#0.0"); every other amount box shows plain digits.
  const bool rate = box == QLatin1String("Text10(2)");
  setText(box, common::formatNumber(value, rate ? u"#0.0" : fmt::Plain));
  return Caret::SelectAll;
}

// ---- leaving a box ----

bool SlipScreen::lostFocus(const QString& box) {
  // The result is true when the focus must return to the box, as after a refused amount.
  // beforeLeave can stop the leave, and then nothing of the box is handled.
  const auto [array, index] = splitBox(box);
  // Errors are reported under the procedure name, such as "Text5_LostFocus".
  const QString procedure = array + QStringLiteral("_LostFocus");
  try {
    if (hooks_.beforeLeave && !hooks_.beforeLeave()) return false;
    if (array == QLatin1String("Text1")) return leaveCustomerCode();
    if (array == QLatin1String("Text3")) return leaveCustomer(box, index);
    if (array == QLatin1String("Text4")) return leaveUsedCar(box, index);
    if (array == QLatin1String("Combo1")) return leaveServicing();
    if (array == QLatin1String("Text5")) return leaveAmount(box, index);
    if (array == QLatin1String("Text6")) return leaveTax(box, index);
    if (array == QLatin1String("Combo3")) {
      // A weight tax typed, or taken from the ledger's list, beyond the
      // system's range is refused and takes no part in the sums.
      if (!common::checkAmountRange(text(box))) setText(box, QString());
      amounts().Tax_Sum_p();
      write(Section::Taxes);
      return false;
    }
    if (array == QLatin1String("Text7"))
      return leaveFeeRow(box, index, 13, &SlipAmounts::Fee7_Sum_p, Section::TaxableFees);
    if (array == QLatin1String("Text8"))
      return leaveFeeRow(box, index, 8, &SlipAmounts::Fee8_Sum_p, Section::NonTaxableFees);
    if (array == QLatin1String("Text13")) return leaveRecycling(box);
    if (array == QLatin1String("Text9")) return leaveTradeIn(box, index);
    if (array == QLatin1String("Text10")) return leavePlan(box);
    if (array == QLatin1String("Text12")) return leaveStaff(box);
    if (array == QLatin1String("Text11")) return leaveContract(box, index);
    // Checked only after the arrays above, so a box of one of those arrays never gets here.
    if (kind_.pickersWritingAtOnce.contains(box)) {
      write(kind_.pickersWrite);
      return false;
    }
    if (array == QLatin1String("Text15")) return leaveCost(box);
    if (array == QLatin1String("Combo7")) return leaveFeeName(box);
    if (array == QLatin1String("Combo2")) return leaveInsuranceStatus();
    // These two fall through to the closing return false.
    if (array == QLatin1String("DTPicker1")) DTPicker1_LostFocus();
    if (array == QLatin1String("Combo5")) Combo5_LostFocus();
  } catch (const platform::DbError& e) {
    // A customer box left while the work row is gone is no error to show.
    if (!(array == QLatin1String("Text3") && e.number() == platform::dberr::NoCurrentRecord))
      showProcedureError(procedure, e);
  } catch (const std::exception& e) {
    showProcedureError(procedure, e);
  }
  return false;
}

const ByteLimit* SlipScreen::byteLimitOf(const QString& box) const {
  const auto it = byteLimits_.find(box);
  return it == byteLimits_.end() ? nullptr : &it->second;
}

bool SlipScreen::applyByteLimit(const QString& box) {
  const ByteLimit* limit = byteLimitOf(box);
  if (!limit) return false;
  QString t = text(box);
  // The limit's verdict is returned as is, and the text is rewritten only when the limit shortened
  // it.
  const bool back = common::enforceByteLimit(t, *limit);
  if (t != text(box)) setText(box, t);
  return back;
}

bool SlipScreen::showAmount(const QString& box) {
  // An engine amount is checked and shown by the engine itself, against the text the box had on
  // entry.
  if (const auto field = slotOf(box).amount) return amounts().leaveAmountBox(*field, entryText_);
  // A refused amount leaves the box holding what refuseBeyondRange put in typed, and false goes
  // back to the caller.
  if (QString typed = text(box); heldToAmountRange(box) && common::refuseBeyondRange(typed, entryText_)) {
    setText(box, typed);
    return false;
  }
  // An accepted amount outside the engine is shown in the yen format.
  setText(box, common::formatNumber(number(box), fmt::Yen));
  return true;
}

// 契約形態: the two deferred amounts "#,###", then the section.
bool SlipScreen::leaveContract(const QString& box, int index) {
  // Only indices 1 and 2 are amounts; the other boxes of the array get their byte limit instead.
  const bool back = (index == 1 || index == 2) ? !showAmount(box) : applyByteLimit(box);
  write(Section::Contract);
  return back;
}

void SlipScreen::changed(const QString& box) {
  // The message only warns; the text stays as typed.
  if (box == QLatin1String("Text1") && common::ByteLen(text(box)) > 20)
    platform::msgBox(QString::fromUtf16(kTooLongMessage));
}

bool SlipScreen::leaveCustomerCode() {
  const QString code = text(QStringLiteral("Text1")).trimmed();
  // The text is compared untrimmed with the one on entry, and the customer is looked up only with
  // ini System_Seibi "True", the module's SeibiOn and a hook set. The trimmed code is written to
  // tco in any case.
  if (text(QStringLiteral("Text1")) != rememberedCode_ && common::DBGetF(common::IniKey::System_Seibi) == "True" &&
      common::dbModule().SeibiOn && hooks_.Tokui_Posn)
    hooks_.Tokui_Posn(code);
  setColumn(QStringLiteral("tco"), code);
  return false;
}

bool SlipScreen::leaveCustomer(const QString& box, int index) {
  // Index 3 is the postal code: leaving it looks up the address instead of applying a byte limit.
  if (index == 3) {
    lookUpPostalCode();
    return false;
  }
  const bool back = applyByteLimit(box);
  write(Section::Customer);
  return back;
}

void SlipScreen::lookUpPostalCode() {
  if (common::DBGetF(common::IniKey::System_Seibi) != "True") return;
  // An address already typed is never overwritten.
  if (!text(QStringLiteral("Text3(4)")).isEmpty()) return;
  const QString code = text(QStringLiteral("Text3(3)"));
  // The key below drops the fourth character, so an eight-character code such as "123-4567"
  // becomes "1234567"; a seven-character code only gets the message.
  if (code.size() == 7) {
    platform::msgBox(QString::fromUtf16(kPostalCodeMessage));
    return;
  }
  platform::Database& postal = common::YubDb();
  // With no postal database open, the customer section is still written.
  if (postal.isOpen()) {
    // Digits typed with the input method on are full-width; the codes are not.
    const QString key = common::halfWidthDigits(code.left(3) + code.mid(4));
    platform::Recordset row = postal.snapshot(
        QStringLiteral("SELECT ken, si, mati FROM yuubin WHERE co = ?"), {key});
    if (!row.isEmpty()) {
      // The sister product's address may be longer than the box takes: cut
      // as the box cuts it, and told.
      SlipTextFit fit(kind_, byteLimits_);
      setText(QStringLiteral("Text3(4)"),
              fit(QStringLiteral("t3_4"),
                  row.text("ken").trimmed() + row.text("si").trimmed() + row.text("mati").trimmed()));
      fit.report();
    }
  }
  write(Section::Customer);
}

bool SlipScreen::leaveUsedCar(const QString& box, int index) {
  // Indices 3 to 5 are amounts; the rest are text with a byte limit.
  const bool back = (index >= 3 && index <= 5) ? !showAmount(box) : applyByteLimit(box);
  write(Section::UsedCar);
  return back;
}

bool SlipScreen::leaveListBox(const QString& box, const QString& column, int choices) {
  const QString chosen = text(box);
  // A text that starts with no listed choice is cleared with a message; the column is written
  // either way.
  if (!chosen.isEmpty() && !startsWithListChoice(chosen, choices)) {
    platform::msgBox(QString::fromUtf16(kPickFromListMessage));
    setText(box, QString());
  }
  setColumn(column, text(box));
  return false;
}

bool SlipScreen::leaveServicing() {
  return leaveListBox(QStringLiteral("Combo1"), QStringLiteral("com1"), 5);
}

bool SlipScreen::leaveInsuranceStatus() {
  return leaveListBox(QStringLiteral("Combo2"), QStringLiteral("com2"), 3);
}

bool SlipScreen::leaveAmount(const QString& box, int index) {
  bool back = false;
  // Index 0 is text; from index 1 a refused amount sends the focus back with nothing recalculated.
  if (index >= 1) {
    if (!showAmount(box)) return true;
  } else {
    back = applyByteLimit(box);
  }
  const Number value = number(box);
  using F = SlipField;
  switch (index) {
    case 0:
    case 1:
    case 2:
      // The message only warns when t5_2 exceeds t5_1; the recalculation still runs.
      if (amounts().value(F::t5_2) > amounts().value(F::t5_1))
        platform::msgBox(QString::fromUtf16(kDiscountTooLargeMessage));
      break;
    case 3:
      // When the value changed, t5_2 becomes t5_1 less the value, and only while t5_1 is above
      // zero: t5_1 of 1,000,000 and 900,000 typed give t5_2 of 100,000.
      if (value == focusKin_) return back;
      if (amounts().value(F::t5_1) > 0)
        amounts().setText(F::t5_2, common::formatNumber(amounts().value(F::t5_1) - value, fmt::Yen));
      break;
    case 10:
      // The credit typed is the one the save keeps: the trade-in price is
      // set to yield it. A 0 left where the trade-in comes to 0 already
      // changes nothing; a 0 typed over a credit takes the credit away, as
      // the screen then shows.
      if (!value.isZero() || !amounts().value(F::l38).isZero()) {
        amounts().setText(F::l38, common::formatNumber(value, fmt::Yen));
        // The price comes from the credit: with 300,000 typed, t9_12 at 50,000 and t9_11 at
        // 20,000, t9_10 becomes 270,000.
        const Number price = amounts().value(F::l38) - amounts().value(F::t9_12) + amounts().value(F::t9_11);
        amounts().setText(F::t9_10, common::formatNumber(price, fmt::Yen));
      }
      break;
    default:
      // An unchanged amount returns before the recalculation and the write.
      if (value == focusKin_) return back;
      break;
  }
  amounts().ReCalcAll_p();
  write(Section::Amounts);
  return back;
}

bool SlipScreen::leaveTax(const QString& box, int index) {
  // Index 0 is not an amount; from index 1 a refused amount sends the focus back.
  if (index >= 1 && !showAmount(box)) return true;
  // The tax month is worked out only when the hook says the tax row is linked, and it is given the
  // index of the box left.
  if (hooks_.taxRowLinked && hooks_.taxRowLinked()) {
    taxSelector_ = index;
    if (hooks_.Tax_Month_p) hooks_.Tax_Month_p(taxSelector_);
  }
  amounts().Tax_Sum_p();
  write(Section::Taxes);
  return false;
}

bool SlipScreen::leaveFeeRow(const QString& box, int index, int totalIndex,
                             void (SlipAmounts::*sum)(), Section section) {
  if (!showAmount(box)) return true;
  // The total box (Text7(13), Text8(8)) recalculates the fee total; every other row sums its
  // section unless it is empty and its value equals the one on entry.
  if (index == totalIndex) {
    amounts().Fee_Total_p();
  } else if (number(box) != focusKin_ || !text(box).isEmpty()) {
    (amounts().*sum)();
  }
  write(section);
  return false;
}

bool SlipScreen::leaveRecycling(const QString& box) {
  if (!showAmount(box)) return true;
  if (number(box) != focusKin_ || !text(box).isEmpty()) amounts().Recycle_Calc_p();
  write(Section::Recycling);
  return false;
}

bool SlipScreen::leaveTradeIn(const QString& box, int index) {
  if (index <= 6) {
    // Indices up to 6 are text: their byte-limit verdict is not used, so they never send the focus
    // back.
    applyByteLimit(box);
  } else {
    if (!showAmount(box)) return true;
    if (number(box) != focusKin_ || !text(box).isEmpty()) amounts().Sitadori_Calc_p();
  }
  write(Section::TradeIn);
  return false;
}

bool SlipScreen::leavePlan(const QString& box) {
  if (!showAmount(box)) return true;
  // The plan changes the amounts too, so both sections are written.
  amounts().Kappu_Calc_p();
  write(Section::Plan);
  write(Section::Amounts);
  return false;
}

bool SlipScreen::leaveStaff(const QString& box) {
  const bool back = applyByteLimit(box);
  write(Section::Staff);
  return back;
}

bool SlipScreen::leaveCost(const QString& box) {
  if (!showAmount(box)) return true;
  amounts().Sitadori_Calc_p();
  return false;
}

// All eight names in one write of the work row.
bool SlipScreen::leaveFeeName(const QString& box) {
  // The byte limit's verdict is not used, so this box never sends the focus back.
  applyByteLimit(box);
  std::vector<std::pair<QString, QVariant>> names;
  // All eight Combo7 names are read trimmed into co7_1 to co7_8.
  for (int i = 1; i <= 8; ++i)
    names.emplace_back(QStringLiteral("co7_%1").arg(i), text(platform::forms::member("Combo7", i)).trimmed());
  if (work_) work_->setColumns(names);
  return false;
}

// ---- mouse ----

bool SlipScreen::optionRightReleased(const QString& box) {
  // Only the warranty options go off this way.
  const SlipColumn* group = optionGroupOf(box, kind_.kind);
  if (!group || group->column != QLatin1String("op1_2")) return false;
  // True goes back for any warranty box, whether it was on or not.
  if (isOn(box)) setText(box, QStringLiteral("0"));
  return true;
}

void SlipScreen::optionsOff(const QString& column) {
  // Every box of the group is set to "0", and by setText's rule only the chosen one clears the
  // column.
  if (const SlipColumn* group = findSlipColumn(column, kind_.kind); isOptionGroup(group))
    for (const QString& box : group->control.split(QLatin1Char(','))) setText(box, QStringLiteral("0"));
}

void SlipScreen::checkBoxClicked() {
  if (!kind_.checkBoxes || !work_) return;
  std::vector<std::pair<QString, QVariant>> checks;
  // The nine Check1 boxes go to chk1 to chk9 as 1 or 0 in a single write.
  for (int i = 1; i <= 9; ++i) checks.emplace_back(QStringLiteral("chk%1").arg(i), isOn(platform::forms::member("Check1", i)) ? 1 : 0);
  work_->setColumns(checks);
}

void SlipScreen::label17DoubleClicked() {
  const bool first = work_ && work_->column(QStringLiteral("yobi2")).toInt() == 1;
  // 1 becomes 2, and anything else, including no work bound, becomes 1.
  const int now = first ? 2 : 1;
  setColumn(QStringLiteral("yobi2"), now);
  setText(QStringLiteral("Label17"), taxKindName(kind_, now));
}

// ---- keys and modes ----

SlipKey SlipScreen::functionKey(int keyCode, int helpKey) const {
  switch (keyCode) {
    case 114: return SlipKey::Load;
    case 115: return SlipKey::Print;
    // A key whose action is not available here is Ignored, unlike an unlisted key, which is None.
    case 120: return deleteVisible() ? SlipKey::Delete : SlipKey::Ignored;
    case 123: return readOnly() ? SlipKey::Ignored : SlipKey::Save;
    default: break;
  }
  // A help key of 0 means the screen has none.
  if (helpKey != 0 && keyCode == helpKey) return SlipKey::Help;
  return SlipKey::None;
}

void SlipScreen::setSlipMode(int mode) {
  // When the hook is set it keeps the mode, and slipMode_ stays as it was; the title colour is set
  // afresh either way.
  if (hooks_.setSlipMode) hooks_.setSlipMode(mode);
  else slipMode_ = mode;
  Mode_DisP();
}

void SlipScreen::Mode_DisP() {
  titleColour_ = kToolTipBackColour;
  if (slipMode() != slipmode::Loaded) return;
  // Only a loaded slip takes the master colour, and only when one is set.
  if (const auto colour = common::masterColour()) titleColour_ = *colour;
}

QString SlipScreen::Focus_p() const {
  // The kind's own focus box wins; the customer code box comes next only with ini System_Seibi
  // "True" and the code shown.
  if (!kind_.focusBox.isEmpty()) return kind_.focusBox;
  if (common::DBGetF(common::IniKey::System_Seibi) == "True" && customerCodeShown_)
    return QStringLiteral("Text1");
  return QStringLiteral("Text3(1)");
}

// ---- rate ----

// The tax kind follows the vehicle type the slip shows, also when the slip
// was loaded and its type box never left.
QString SlipScreen::rateText() const {
  // The rate is taken for the date the date box shows, for the tax kind of the vehicle type the
  // slip shows.
  const QDate day = platform::slashDate(text(QStringLiteral("DTPicker1")));
  return common::Zeiritu(day, taxKindOfVehicleType()).toPlainText();
}

// The ordinary kind is the screen's own (the rate treats every kind but the
// welfare vehicle's alike).
int SlipScreen::taxKindOfVehicleType() const {
  const int kind = taxKindOfType(text(QStringLiteral("Combo5")));
  // Every kind but the welfare vehicle's becomes the screen's ordinary kind.
  return kind == common::taxkind::Welfare ? kind : kind_.ordinaryTaxKind;
}

void SlipScreen::DTPicker1_LostFocus() {
  setText(QStringLiteral("Label65"), rateText());
  if (kind_.dateLeaveCalculatesTotals) amounts().Total_Calc_p();
  // A full write that failed has shown its box; the head is not tried again.
  if (Writ_p() && kind_.dateLeaveCalculatesTotals) write(Section::Head);
}

void SlipScreen::Combo5_LostFocus() { takeRateOfShownDate(); }

void SlipScreen::takeRateOfShownDate() {
  setText(QStringLiteral("Label65"), rateText());
  amounts().Total_Calc_p();
  // Its result is not used: a failed write has already shown its own box.
  Writ_p();
}

bool SlipScreen::Writ_p() {
  // An attached record does its own full write; otherwise the amounts are recalculated and each
  // section is written in the kind's order, and a failure shows the "Writ_p" box and returns
  // false.
  if (record_) return record_->Writ_p();
  try {
    amounts().recalcBeforeWrite();
    for (Section section : kind_.writeOrder) write(section);
    return true;
  } catch (const std::exception& e) {
    showProcedureError(QStringLiteral("Writ_p"), e);
    return false;
  }
}

// ---- work record ----

void SlipScreen::write(Section section) {
  if (work_) work_->write(section);
}

void SlipScreen::setColumn(const QString& column, const QVariant& value) {
  if (work_) work_->setColumn(column, value);
}

}  // namespace slips
