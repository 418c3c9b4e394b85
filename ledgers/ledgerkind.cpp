/*
 * Holds the ten ledger kinds, built once on first use and looked up by program key. Three-field
 * kinds share the amount label, an 18-byte name with its check and a wider title place, with
 * caption and title alike; two-field kinds take their own labels and byte counts, and some are
 * then adjusted with a tip, a code length, a name check, a box width or a rule. ledgerKind returns
 * a pointer into the static vector, valid for the program's life, or nullptr for an unknown key.
 */
#include "ledgers/ledgerkind.h"

namespace ledgers {
namespace {

const QString kCode = QStringLiteral("コード");
const QString kName = QStringLiteral("名　称");
const QString kSixCharacters = QStringLiteral("全角6文字、半角12文字以内");

LedgerKind threeField(const QString& key, const QString& title, const QString& table, const QString& nameLabel,
                      const QString& amountHeading, int titleWidth, bool statusBar) {
  LedgerKind k;
  k.programKey = key;
  k.caption = k.title = title;
  k.table = table;
  k.codeLabel = kCode;
  k.nameLabel = nameLabel;
  // Three-field kinds check the name at the same 18 bytes they set as its size.
  k.nameBytes = k.nameCheckBytes = 18;
  k.amountLabel = QStringLiteral("販売金額");
  k.amountBytes = 20;
  k.headings = {kCode, kName, amountHeading};
  k.titlePlace = QRect(450, 330, titleWidth, 420);
  k.nameWidth = 2475;
  k.statusBar = statusBar;
  return k;
}

LedgerKind twoField(const QString& key, const QString& caption, const QString& title, const QString& table,
                    const QString& codeLabel, const QString& nameLabel, int nameBytes) {
  LedgerKind k;
  k.programKey = key;
  k.caption = caption;
  k.title = title;
  k.table = table;
  k.codeLabel = codeLabel;
  k.nameLabel = nameLabel;
  k.nameBytes = nameBytes;
  k.headings = {kCode, kName};
  k.titlePlace = QRect(495, 480, 2940, 420);
  return k;
}

std::vector<LedgerKind> makeKinds() {
  std::vector<LedgerKind> out;
  out.push_back(threeField("ledger_accessory", "付属品台帳", "fuzoku", "付属品名", "金　額", 2550, false));
  out.push_back(threeField("ledger_spec", "特別仕様台帳", "tokubetu", "特別仕様品名", "金額", 2790, true));
  out.push_back(twoField("ledger_maker", "メーカー台帳", "メーカー名台帳", "syamei", "メーカーコード", "メーカー名", 10));
  LedgerKind type = twoField("ledger_type", "タイプ台帳", "タイプ台帳", "taipu", "タイプコード", "タイプ名", 12);
  type.nameTip = kSixCharacters;
  out.push_back(type);
  out.push_back(twoField("ledger_cost", "原価明細台帳", "原価明細台帳", "syuuri", "原価コード", "原価明細", 15));
  LedgerKind staff = twoField("ledger_staff", "担当者台帳", "担当者 台帳", "tantou", "担当者コード", "担当車名", 12);
  staff.nameTip = kSixCharacters;
  out.push_back(staff);
  out.push_back(twoField("ledger_mission", "ミッション台帳", "ミッション台帳", "mt", "ミッションコード", "ミッション名", 10));
  LedgerKind supplier = twoField("ledger_supplier", "仕入先台帳", "仕入先台帳", "siire", "仕入先コード", "仕入先名", 15);
  supplier.rule = LedgerRule::KeepIntakeSupplier;
  out.push_back(supplier);
  LedgerKind fee = twoField("ledger_fee", "諸費用台帳", "諸費用台帳", "syohi", "諸費用コード", "諸費用名", 30);
  fee.codeBytes = 4;
  // The fee name is checked at 20 bytes though its size is 30, with its own message in
  // Ledger::leaveName.
  fee.nameCheckBytes = 20;
  fee.nameWidth = 2745;
  fee.rule = LedgerRule::FeeName;
  out.push_back(fee);
  LedgerKind weightTax = twoField("ledger_weighttax", "重量税台帳", "重量税台帳", "jyuu", "重量税コード", "重量税額", 10);
  weightTax.codeBytes = 4;
  weightTax.nameWidth = 1800;  // the largest amount shown whole
  // The weight tax's name column holds an amount, so its heading names one.
  weightTax.headings = {kCode, QStringLiteral("金　額")};
  weightTax.rule = LedgerRule::WeightTaxAmount;
  out.push_back(weightTax);
  return out;
}

}  // namespace

const std::vector<LedgerKind>& ledgerKinds() {
  // A function-local static is built once, on the first call, even with concurrent callers.
  static const std::vector<LedgerKind> kinds = makeKinds();
  return kinds;
}

const LedgerKind* ledgerKind(const QString& programKey) {
  for (const LedgerKind& k : ledgerKinds())
    if (k.programKey == programKey) return &k;
  return nullptr;
}

}  // namespace ledgers
