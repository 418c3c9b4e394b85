#include "purchase/purchasemodel.h"

#include "common/amountbox.h"
#include "common/dbconn.h"
#include "common/format.h"
#include "common/ini.h"
#include "common/text.h"

namespace purchase {

using common::Number;

namespace {

const QStringList kInitiallyHidden = {"Frame5", "BDel", "Command2", "Label32"};

using platform::forms::member;

// Cost items 1-5 and 9-12 count towards the taxable base when their key holds
// exactly "True"; items 6-8 never do.
// The flag that puts a cost item into the taxable base; items 6 to 8 have none.
std::optional<common::IniKey> taxKeyOf(int item) {
  if (item <= 5) return common::kSiireITax.at(item);
  if (item >= 9) return common::kSiireITax.at(item - 3);
  return std::nullopt;
}

Number totalOf(const std::array<Number, 13>& items) {
  Number total;
  for (int i = 1; i <= 12; ++i) total += items[size_t(i)];
  return total;
}

}  // namespace

QString costBox(int item) {
  // Named on every refresh, total and save: the twelve names are made once.
  static const std::array<QString, 13> names = [] {
    std::array<QString, 13> out;
    for (int i = 1; i <= 12; ++i) out[size_t(i)] = member("Text3", i);
    return out;
  }();
  return item >= 1 && item <= 12 ? names[size_t(item)] : member("Text3", item);
}

Number amountOf(const QString& text) {
  QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
  if (t.endsWith(QChar(u'円'))) t.chop(1);
  return common::N_chk(t);
}

QString groupedOrAsIs(const QString& text) {
  const auto n = common::parseNumber(text);
  return n ? common::formatNumber(*n, common::fmt::YenZero) : text;
}

PurchaseModel::PurchaseModel() {
  setMode(kNewRecord);
  for (const QString& name : kInitiallyHidden) setVisible(name, false);
  installRules();
}

void PurchaseModel::showPicture(const QString& path) {
  setText(QStringLiteral("Image1"), path);
  ++picturesShown_;
}

void PurchaseModel::Mode_DisP() {
  showTitleColour(mode() == kStoredRecord);
  setVisible(QStringLiteral("BDel"), mode() == kStoredRecord);
}

void PurchaseModel::installRules() {
  const auto caretEnd = [] { return Caret::End; };
  const auto selectAll = [] { return Caret::SelectAll; };
  // Vehicle description: caret to the end, 40 bytes.
  for (int i = 1; i <= 5; ++i) {
    const QString box = member("Text1", i);
    onEntry(box, caretEnd);
    onLeave(box, [this, box] { return byteLimit(box); });
  }
  for (const char* box : {"Combo1", "Combo2"}) onEntry(QString::fromLatin1(box), selectAll);
  onEntry("Text36", selectAll);
  onLeave("Text36", [this] {
    setText("Text36", common::formatNumber(amountOf(text("Text36")), common::fmt::Yen));
    return false;
  });
  // Costs: plain digits selected on entry, "#,###" and the total on leaving.
  for (int i = 1; i <= 12; ++i) {
    const QString box = costBox(i);
    amountRule(box, selectAll, [this, box] {
      setText(box, common::formatNumber(amountOf(text(box)), common::fmt::Yen));
      Cost_Sum_p();
    });
  }
  amountRule("Text51", selectAll, [this] {
    const QString t = text("Text51");
    const QString normal = t.normalized(QString::NormalizationForm_KC).trimmed();
    if (common::parseNumber(normal) || (normal.endsWith(QChar(u'円')) && common::parseNumber(normal.chopped(1))))
      setText("Text51", common::formatNumber(amountOf(t), common::fmt::YenZero));
  });
  // Seller: 40 bytes; name and address fill the owner's when that is empty.
  for (int i = 1; i <= 6; ++i) {
    const QString box = member("Text4", i);
    onEntry(box, caretEnd);
    const QString owner = i == 1 ? QStringLiteral("Text24") : i == 2 ? QStringLiteral("Text25") : QString();
    onLeave(box, [this, box, owner] {
      const bool cut = byteLimit(box);
      if (!cut && !owner.isEmpty() && text(owner).isEmpty()) setText(owner, text(box));
      return cut;
    });
  }
  // Repair line boxes.
  onEntry("Text52", caretEnd);
  amountRule("Text53", caretEnd,
             [this] { setText("Text53", common::formatNumber(amountOf(text("Text53")), u"##,###,##0")); });

  std::vector<ChainStep> chain = {
      {"Text1(1)", "Text1(2)", "Text1(1)"}, {"Text1(2)", "Text1(3)", "Text1(1)"},
      {"Text1(3)", "Text1(4)", "Text1(2)"}, {"Text1(4)", "Text1(5)", "Text1(3)"},
      {"Text1(5)", "Text2", "Text1(4)"},    {"Combo1", "Combo2", "", false},
      {"Combo2", "Text36", "", false},       {"Text36", "Text2", "Combo2"},
      {"Text2", "Text3(1)", "Text1(5)"},    {"Text3(1)", "Text3(2)", "Text2"},
      {"Text3(12)", "Text51", "Text3(11)"}, {"Text51", "Text52", "Text3(12)"},
      {"Text4(1)", "Text4(2)", "Text36"},   {"Text4(6)", "Text2", "Text4(5)"},
      {"Text52", "Text53", "Text51"},       {"Text53", "Command1", "Text52"},
      {"DTPicker1", "Text1(1)", "", false},
  };
  for (int i = 2; i <= 11; ++i) chain.push_back({costBox(i), costBox(i + 1), costBox(i - 1)});
  for (int i = 2; i <= 5; ++i) chain.push_back({member("Text4", i), member("Text4", i + 1), member("Text4", i - 1)});
  addChain(chain);
}

// An amount box: plain digits on entry; on leaving, an amount beyond the
// system's range is refused as every amount box refuses it (the message, the
// entry text back, the focus kept in the box), any other goes through the
// box's own `leave`.
void PurchaseModel::amountRule(const QString& box, std::function<Caret()> entryCaret, std::function<void()> leave) {
  onEntry(box, [this, box, entryCaret] {
    setText(box, amountOf(text(box)).toPlainText());
    return entryCaret();
  });
  onLeave(box, [this, box, leave] {
    if (refuseAmountBeyondRange(box)) return true;
    leave();
    return false;
  });
}

// --- costs --------------------------------------------------------------------

std::array<Number, 13> PurchaseModel::costs() const {
  std::array<Number, 13> out;
  for (int i = 1; i <= 12; ++i) out[size_t(i)] = amountOf(text(costBox(i)));
  return out;
}

Number PurchaseModel::costTotal() const { return totalOf(costs()); }

QString PurchaseModel::amountBeyondRange() const {
  const std::array<Number, 13> items = costs();
  for (int i = 1; i <= 12; ++i)
    if (!common::amountInRange(items[size_t(i)])) return costBox(i);
  const Number profit = amountOf(text("Text51"));
  if (!common::amountInRange(profit)) return QStringLiteral("Text51");
  const Number total = totalOf(items);
  if (!common::amountInRange(total) || !common::amountInRange(total + profit)) return costBox(1);
  return QString();
}

void PurchaseModel::Cost_Sum_p() {
  // The rate and the items' flags are read under one lock.
  platform::ReadTransaction together(common::MainDb());
  const std::array<Number, 13> items = costs();
  setText("Label27", common::formatNumber(totalOf(items), common::fmt::Yen));
  setText("Label34", common::DBGetF(common::IniKey::Siire_ITax));
  Number base;
  for (int i = 1; i <= 12; ++i) {
    const std::optional<common::IniKey> key = taxKeyOf(i);
    if (key && common::DBGetF(*key) == QLatin1String("True")) base += items[size_t(i)];
  }
  setText("Label35", base.toPlainText());
  setText("Label36", QStringLiteral("0"));
}

void PurchaseModel::copyToSeller(const char* from, const char* to) {
  if (!visible(QStringLiteral("Frame5"))) return;
  setText(QString::fromLatin1(to), text(QString::fromLatin1(from)));
}

}  // namespace purchase
