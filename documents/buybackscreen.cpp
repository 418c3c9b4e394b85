#include "documents/buybackscreen.h"

#include "common/amountbox.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/procerror.h"
#include "common/text.h"
#include "common/values.h"
#include "pickers/pickcontext.h"
#include "platform/forms_focus.h"
#include "platform/msgbox.h"

namespace documents {
namespace {

QString box(const char* array, int index) { return platform::forms::member(QString::fromLatin1(array), index); }

using platform::forms::members;

// The chain of Down / Enter (forward) and Up (back), from the seller's name
// round to it again; Up in the seller's name stays there.
std::vector<common::ChainStep> chain() {
  const QStringList order = members("Text3", 2, 7) + QStringList{"Text4", "Text5"} + members("Text1", 1, 12);
  std::vector<common::ChainStep> steps = platform::forms::FocusChain::inOrder(order);
  steps.back().next = order.front();
  return steps;
}

}  // namespace

QStringList BuyBackScreen::limitedBoxes() { return members("Text3", 2, 7) + members("Text1", 1, 6); }
QStringList BuyBackScreen::amountBoxes() { return members("Text1", 7, 12); }
QStringList BuyBackScreen::typedAmounts() { return {box("Text1", 8), box("Text1", 9), box("Text1", 11)}; }

BuyBackScreen::BuyBackScreen(platform::Database& db, FocusRequest focus) : BuyBackRecord(db, std::move(focus)) {
  for (const QString& b : limitedBoxes() + QStringList{"Text4", "Text5"})
    onEntry(b, [] { return common::Caret::End; });
  for (const QString& b : amountBoxes()) {
    onEntry(b, [] { return common::Caret::SelectAll; });
    onLeave(b, [this, b] { return leaveAmount(b); });
  }
  for (const QString& b : limitedBoxes()) onLeave(b, [this, b] { return limitBytes(b, *table().limitOf(b)); });
  addChain(chain());
}

// The box left shows its number "#,###"; the balance and the sale price
// follow from the appraisal, the debt and the unexpired settlement. A typed
// amount beyond the system's range is refused: the message, the box back as
// it was entered, the focus back to it. The balance and the sale price are
// worked out again on every leave, so what is typed into them never stays;
// worked out from amounts within the range, they are shown and stored whole
// even beyond it. A typed text that is no number is refused the same way: the
// contract stores the amounts as numbers, and would keep 0 where the box
// showed the text (the balance already counting it 0).
bool BuyBackScreen::leaveAmount(const QString& left) {
  if (typedAmounts().contains(left) && (refuseAmountBeyondRange(left) || refuseNoNumber(left))) return true;
  setText(left, common::amountOnLeave(text(left), common::fmt::Yen));
  const auto n = [this](int i) { return common::N_chk(text(box("Text1", i))); };
  const common::Number balance = n(8) - n(9);
  setText(box("Text1", 10), common::formatNumber(balance, common::fmt::Yen));
  setText(box("Text1", 12), common::formatNumber(n(11) + balance, common::fmt::Yen));
  return false;
}

bool BuyBackScreen::saveContract() {
  for (const QString& b : limitedBoxes()) {
    const common::ByteLimit& limit = *table().limitOf(b);
    if (common::ByteLen(text(b)) <= limit.bytes) continue;
    limitBytes(b, limit);
    requestFocus(b);
    return false;
  }
  return save();
}

void BuyBackScreen::takeOver(const QString& mode, const QString& passed, const Lookup& lookup, const QString& table,
                             const QString& routine, const std::function<void(const QStringList&)>& fill,
                             const QStringList& columns) {
  if (!common::linkReady()) return;
  pickers::PickContext& pick = pickers::pickContext();
  pick.Win_Mode = mode;
  pick.Win_Ret = passed;
  lookup();
  const QString code = pick.Win_Ret;
  if (code.isEmpty()) return;
  QStringList values;
  try {
    common::requireOpen(common::SeibiDb());
    common::SeibiDb().readRows("SELECT " + columns.join(", ") + " FROM " + table + " WHERE co = ? ORDER BY co LIMIT 1",
                               {code}, [&](const platform::RowView& row) {
                                 for (int i = 0; i < row.columnCount(); ++i)
                                   values << (row.isNull(i) ? QString() : row.value(i).toString().trimmed());
                               });
  } catch (const platform::DbError& e) {
    common::showProcedureError(routine, e);  // the boxes stay as they are
    return;
  }
  if (values.isEmpty()) {
    platform::msgBox(QStringLiteral("得意先がありません。"));
    return;
  }
  fill(values);
}

void BuyBackScreen::takeOverCustomer(const Lookup& lookup) {
  takeOver(QStringLiteral("tokui22"), QString(), lookup, QStringLiteral("tokui"), QStringLiteral("Label8_Click"),
           [this](const QStringList& v) {
             setText("Text3(2)", v[0]);
             setText("Text3(3)", v[1]);
             setText("Text3(4)", v[2] + v[3]);
             setText("Text3(5)", v[4]);
             setText("Text3(6)", v[5]);
           },
           {"na", "mail", "addres01", "addres02", "tel1", "tel4"});
}

void BuyBackScreen::takeOverVehicle(const Lookup& lookup) {
  takeOver(QStringLiteral("syaryo"), text("Text3(2)"), lookup, QStringLiteral("syaryo"),
           QStringLiteral("Label3_Click"),
           [this](const QStringList& v) {
             setText("Text1(1)", v[0]);
             setText("Text1(3)", v[1]);
             setText("Text1(4)", v[2]);
             setText("Text1(5)", v[3]);
             setText("Text1(6)", v[4]);
           },
           {"syamei", "katasiki", "syano", "na", "syonen"});
}

}  // namespace documents
