/*
 * Holds the menu's fixed slot table and business-menu table as function-local statics built on the
 * first call, and answers lookups over them by group, program key or button name. A slot's button
 * and item names are built from its group, column and row, so those three numbers, and not its
 * place in the table, decide which button it is.
 */
#include "common/menutable.h"

#include <algorithm>

namespace common {

// Column then row, each a single digit in the table's ranges: column 2, row 5 gives "25".
QString MenuSlot::digits() const { return QString::number(column) + QString::number(row); }

// Group 3, column 1, row 4 gives "h0314"; itemName gives "m0314" for the same slot.
QString MenuSlot::buttonName() const { return QStringLiteral("h0%1%2").arg(group).arg(digits()); }

QString MenuSlot::itemName() const { return QStringLiteral("m0%1%2").arg(group).arg(digits()); }

const std::array<MenuSlot, kGroupCount * kSlotsPerGroup>& menuSlots() {
  // Each entry is group, column, row, program key, default caption, item caption; an empty caption
  // leaves the slot without a setup caption or without a business-menu item.
  static const std::array<MenuSlot, kGroupCount * kSlotsPerGroup> table{{
      {1, 1, 1, "estimate", "見積書発行", "見積書発行(&M)"},
      {1, 1, 2, "spareA", "", ""},
      {1, 1, 3, "salesorder", "注文書発行", "注文書発行(&T)"},
      {1, 1, 4, "orderreport", "受注一覧", "受注一覧(&P)"},
      {1, 1, 5, "spareB", "", ""},
      {1, 1, 6, "initsettings", "初期設定", "初期設定(&S)"},
      {1, 2, 1, "garagecert", "車庫証明", "車庫証明(&A)"},
      {1, 2, 2, "spareC", "", ""},
      {1, 2, 3, "spareD", "", ""},
      {1, 2, 4, "buyback", "買取契約書", "買取契約書"},
      {1, 2, 5, "envsettings1", "環境設定１", "環境設定１"},
      {1, 2, 6, "envsettings2", "環境設定２", "環境設定２"},
      {2, 1, 1, "stocklist", "在庫車両一覧", "在庫車両一覧(&P)"},
      {2, 1, 2, "usedgoods", "古物台帳処理", "古物台帳"},
      {2, 1, 3, "spareE", "", ""},
      {2, 1, 4, "spareF", "", ""},
      {2, 1, 5, "spareG", "", ""},
      {2, 1, 6, "formrequest", "注文書発注", ""},
      {2, 2, 1, "spareH", "", ""},
      {2, 2, 2, "purchase", "車両仕入処理", "車両仕入処理(&S)"},
      {2, 2, 3, "spareI", "", ""},
      {2, 2, 4, "spareJ", "", ""},
      {2, 2, 5, "menuedit", "メニュー登録", "メニュー登録(&B)"},
      {2, 2, 6, "spareK", "", ""},
      {3, 1, 1, "ledger_accessory", "付属品台帳", "付属品台帳(&F)"},
      {3, 1, 2, "ledger_spec", "特別仕様台帳", "特別仕様台帳(&T)"},
      {3, 1, 3, "ledger_type", "タイプ台帳", ""},
      {3, 1, 4, "newcarentry", "新車登録処理", "新車登録処理(&N)"},
      {3, 1, 5, "ledger_staff", "", ""},
      {3, 1, 6, "ledger_weighttax", "重量税台帳", "重量税台帳(&J)"},
      {3, 2, 1, "ledger_supplier", "仕入先台帳", "車両仕入先台帳(&I)"},
      {3, 2, 2, "ledger_maker", "メーカー台帳", "車両メーカー台帳(&K)"},
      {3, 2, 3, "ledger_mission", "ミッション台帳", "ミッション台帳(&M)"},
      {3, 2, 4, "ledger_cost", "原価明細台帳", "原価明細台帳(&G)"},
      {3, 2, 5, "ledger_fee", "諸費用台帳", "諸費用台帳(&S)"},
      {3, 2, 6, "ledger_taxins", "税金保険台帳", "税金保険台帳(&Z)"},
  }};
  return table;
}

// A linear scan of the 36 slots; the pointers stay valid for the program's life, since they point
// into the static table.
std::vector<const MenuSlot*> groupSlots(int group) {
  std::vector<const MenuSlot*> out;
  for (const MenuSlot& s : menuSlots())
    if (s.group == group) out.push_back(&s);
  return out;
}

const MenuSlot* slotOfKey(const QString& key) {
  const auto& all = menuSlots();
  // Keys are compared exactly; every slot has a non-empty key, so "" (a business-menu separator)
  // finds nullptr.
  auto it = std::find_if(all.begin(), all.end(), [&](const MenuSlot& s) { return s.key == key; });
  return it == all.end() ? nullptr : &*it;
}

const MenuSlot* slotOfButton(const QString& buttonName) {
  const auto& all = menuSlots();
  // Each slot's name is built again for the comparison, which is case-sensitive: "H0111" matches
  // no slot.
  auto it = std::find_if(all.begin(), all.end(),
                         [&](const MenuSlot& s) { return s.buttonName() == buttonName; });
  return it == all.end() ? nullptr : &*it;
}

RegKey groupColourKey(int group) { return kMenuColour.at(group); }

QString groupTitle(int group) {
  switch (group) {
    case 1:
      return QStringLiteral("見積・注文処理");
    case 2:
      return QStringLiteral("在庫処理");
    case 3:
      return QStringLiteral("マスター処理");
  }
  // Any group outside 1 to 3 gets an empty title.
  return QString();
}

// Each item key is a program key of menuSlots, to be resolved through slotOfKey; slots with an
// empty item caption are left out, and "" marks a separator.
const std::array<BusinessMenu, kGroupCount>& businessMenus() {
  static const std::array<BusinessMenu, kGroupCount> menus{{
      {"m0100",
       "見積注文処理(&N)",
       {"estimate", "salesorder", "orderreport", "initsettings", "", "garagecert", "buyback",
        "envsettings1", "envsettings2"}},
      {"m0300", "在庫処理(&Z)", {"stocklist", "usedgoods", "", "purchase", "menuedit"}},
      {"H0200",
       "マスター処理(&M)",
       {"ledger_accessory", "ledger_spec", "newcarentry", "ledger_weighttax", "", "ledger_supplier",
        "ledger_maker", "ledger_mission", "ledger_cost", "ledger_fee", "ledger_taxins"}},
  }};
  return menus;
}

}  // namespace common
