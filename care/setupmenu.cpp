#include "care/setupmenu.h"

#include "care/careerror.h"
#include "care/setupregistry.h"
#include "platform/settings.h"

namespace care {
namespace {

// Each group's slots, then its colour key: the order both routines go in.
template <class SlotFn, class ColourFn>
void forEachKey(SlotFn onSlot, ColourFn onColour) {
  for (int group = 1; group <= 3; ++group) {
    for (const MenuSlot& s : menuSlots())
      if (s.group == group) onSlot(s);
    onColour(group);
  }
}

void deleteFilled(const QString& key) {
  if (setupSetting(key).trimmed().isEmpty()) return;
  if (!platform::deleteSetting(kRegApp, kRegSection, key))
    throw CareError{75, QStringLiteral("レジストリーを削除できません。 ") + key};
}

}  // namespace

const std::vector<MenuSlot>& menuSlots() {
  static const std::vector<MenuSlot> table = {
      {1, 11, "estimate", "見積書発行"},
      {1, 12, "spareA", ""},
      {1, 13, "salesorder", "注文書発行"},
      {1, 14, "orderreport", "受注一覧"},
      {1, 15, "spareB", ""},
      {1, 16, "initsettings", "初期設定"},
      {1, 21, "garagecert", "車庫証明"},
      {1, 22, "spareC", ""},
      {1, 23, "spareD", ""},
      {1, 24, "buyback", "買取契約書"},
      {1, 25, "envsettings1", "環境設定１"},
      {1, 26, "envsettings2", "環境設定２"},
      {2, 11, "stocklist", "在庫車両一覧"},
      {2, 12, "usedgoods", "古物台帳処理"},
      {2, 13, "spareE", ""},
      {2, 14, "spareF", ""},
      {2, 15, "spareG", ""},
      {2, 16, "formrequest", "注文書発注"},
      {2, 21, "spareH", ""},
      {2, 22, "purchase", "車両仕入処理"},
      {2, 23, "spareI", ""},
      {2, 24, "spareJ", ""},
      {2, 25, "menuedit", "メニュー登録"},
      {2, 26, "spareK", ""},
      {3, 11, "ledger_accessory", "付属品台帳"},
      {3, 12, "ledger_spec", "特別仕様台帳"},
      {3, 13, "ledger_type", "タイプ台帳"},
      {3, 14, "newcarentry", "新車登録処理"},
      {3, 15, "ledger_staff", ""},
      {3, 16, "ledger_weighttax", "重量税台帳"},
      {3, 21, "ledger_supplier", "仕入先台帳"},
      {3, 22, "ledger_maker", "メーカー台帳"},
      {3, 23, "ledger_mission", "ミッション台帳"},
      {3, 24, "ledger_cost", "原価明細台帳"},
      {3, 25, "ledger_fee", "諸費用台帳"},
      {3, 26, "ledger_taxins", "税金保険台帳"},
  };
  return table;
}

QString menuColourKey(int group) { return QStringLiteral("menu%1bc").arg(group); }

QString menuColour(int group) {
  switch (group) {
    case 1: return QStringLiteral("11389668");
    case 2: return QStringLiteral("11664120");
    default: return QStringLiteral("16777160");
  }
}

void Menu_DelP() {
  forEachKey([](const MenuSlot& s) { deleteFilled(s.programKey); },
             [](int group) { deleteFilled(menuColourKey(group)); });
}

void Menu_MakeP() {
  Menu_DelP();
  forEachKey(
      [](const MenuSlot& s) {
        if (!s.caption.isEmpty()) saveSetupSetting(kRegSection, s.programKey, s.caption);
      },
      [](int group) { saveSetupSetting(kRegSection, menuColourKey(group), menuColour(group)); });
}

}  // namespace care
