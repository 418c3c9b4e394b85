/*
 * Expands the header's two key lists into constexpr row tables and proves at compile time that
 * each row sits at its key's index. Every lookup here is therefore an array access, or an offset
 * added to a known key. The name list and the name-to-key map are built once, on first use.
 */
#include "common/settingcatalogue.h"

#include <QHash>

#include <stdexcept>
#include <vector>

namespace common {
namespace {

// X(BackUp, Number, Fixed, "8") becomes {IniKey::BackUp, "BackUp", SettingKind::Number,
// SettingOrigin::Fixed, "8"}, with a trailing comma so the rows chain.
#define DOLKA_INI_ROW(id, kind, origin, def) \
  {IniKey::id, #id, SettingKind::kind, SettingOrigin::origin, def},
// The stored name comes from its own argument rather than the identifier, as for Be_Ta stored as
// "Be-Ta".
#define DOLKA_INI_ROW_N(id, name, kind, origin, def) \
  {IniKey::id, name, SettingKind::kind, SettingOrigin::origin, def},
// Expanded from the same list as IniKey, so row i and enumerator i come from one entry.
constexpr IniSetting kIni[] = {DOLKA_INI_KEYS(DOLKA_INI_ROW, DOLKA_INI_ROW_N)};
#undef DOLKA_INI_ROW
#undef DOLKA_INI_ROW_N

#define DOLKA_REG_ROW(id, section, kind, origin, def) \
  {RegKey::id, #id, RegSection::section, SettingKind::kind, SettingOrigin::origin, def},
#define DOLKA_REG_ROW_N(id, name, section, kind, origin, def) \
  {RegKey::id, name, RegSection::section, SettingKind::kind, SettingOrigin::origin, def},
// XN rows give the stored name apart from the identifier, e.g. Bai_AppPath is stored as "AppPath"
// in its section.
constexpr RegSetting kReg[] = {DOLKA_REG_KEYS(DOLKA_REG_ROW, DOLKA_REG_ROW_N)};
#undef DOLKA_REG_ROW
#undef DOLKA_REG_ROW_N

// True only when each row's key, taken as a number, equals the row's position.
template <class Row, std::size_t N>
constexpr bool inKeyOrder(const Row (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(rows[i].key) != i) return false;
  return true;
}
// If the table and the enum ever disagree in order, the build stops; setting(), keyName() and
// iniKeyAt() index by key value on that basis.
static_assert(inKeyOrder(kIni));
static_assert(inKeyOrder(kReg));

// Each group's Top key, in LayoutGroup order, because layoutKey indexes this array by the group's
// value.
constexpr IniKey kLayoutFirst[] = {IniKey::Mitumori_Top, IniKey::kobutu_Top,  IniKey::Kensa_Top,
                                   IniKey::Zaiko_Top,    IniKey::Tuumon_Top,  IniKey::Satei_Top,
                                   IniKey::Kaitori_Top,  IniKey::Tate_Top,    IniKey::Yoko_Top};

}  // namespace

const IniSetting& setting(IniKey key) { return kIni[static_cast<int>(key)]; }
const RegSetting& setting(RegKey key) { return kReg[static_cast<int>(key)]; }

// The table sizes, equal to each enum's enumerator count through the order checks.
int iniKeyCount() { return int(std::size(kIni)); }
int regKeyCount() { return int(std::size(kReg)); }
IniKey iniKeyAt(int index) { return kIni[index].key; }
RegKey regKeyAt(int index) { return kReg[index].key; }

// Every setting read names its key: each name is made once.
QString keyName(IniKey key) {
  // Built once on first call, in table order, so a key's value indexes its name.
  static const std::vector<QString> names = [] {
    std::vector<QString> all;
    for (const IniSetting& s : kIni) all.push_back(QString::fromUtf8(s.name));
    return all;
  }();
  return names[static_cast<size_t>(key)];
}
// Built anew on each call, unlike the IniKey names.
QString keyName(RegKey key) { return QString::fromUtf8(setting(key).name); }

QString sectionName(RegSection section) {
  switch (section) {
    case RegSection::Main: return QStringLiteral("Dolka53");
    case RegSection::Bai: return QStringLiteral("Dolkabai");
    case RegSection::Geometry: return QStringLiteral("Dolka53ReSizu");
    case RegSection::Meka74: return QStringLiteral("Meka74Maint");
    case RegSection::Meka73: return QStringLiteral("Meka73Maint");
    case RegSection::Old: return QStringLiteral("Dolka52");
  }
  return QString();
}

// BackUp gives "8", while AppPath, being Computed, gives "".
QString fixedDefault(IniKey key) {
  const IniSetting& s = setting(key);
  return s.origin == SettingOrigin::Fixed ? QString::fromUtf8(s.fixed) : QString();
}

QString fixedDefault(RegKey key) {
  const RegSetting& s = setting(key);
  return s.origin == SettingOrigin::Fixed ? QString::fromUtf8(s.fixed) : QString();
}

std::optional<IniKey> iniKeyNamed(const QString& name) {
  // Names are stored lower-cased and the argument is lower-cased too, so "backup" finds
  // IniKey::BackUp.
  static const QHash<QString, IniKey> byName = [] {
    QHash<QString, IniKey> out;
    for (const IniSetting& s : kIni) out.insert(QString::fromUtf8(s.name).toLower(), s.key);
    return out;
  }();
  const auto it = byName.constFind(name.toLower());
  if (it == byName.constEnd()) return std::nullopt;
  return *it;
}

template <class Key>
Key KeySeries<Key>::at(int n) const {
  // Valid numbers run from firstNumber to firstNumber + count − 1. kSiireKin.at(10) is Siire_Kin01
  // + 9, which is Siire_Kin10, and at(11) throws.
  if (n < firstNumber || n >= firstNumber + count)
    throw std::out_of_range("settings key number out of its series");
  return static_cast<Key>(static_cast<int>(first) + n - firstNumber);
}
// at() is defined only here, so these two key types are the ones that can use it.
template struct KeySeries<IniKey>;
template struct KeySeries<RegKey>;

IniKey layoutKey(LayoutGroup group, LayoutField field) {
  // The group's Top key plus the field's index: (Kensa, Zoom) is Kensa_Top + 5, which is
  // Kensa_Zoom.
  return static_cast<IniKey>(static_cast<int>(kLayoutFirst[static_cast<int>(group)]) + static_cast<int>(field));
}

QString layoutGroupName(LayoutGroup group) {
  const QString top = keyName(layoutKey(group, LayoutField::Top));
  // Drops the four characters of "_Top", so "Kensa_Top" becomes "Kensa".
  return top.left(top.size() - int(QStringLiteral("_Top").size()));
}

QString familyKey(IniFamily family, const QString& member) {
  switch (family) {
    case IniFamily::PasswordHistory:
      // The member is appended as given, with no check of its form.
      return QStringLiteral("PsSet_") + member;
  }
  // Reached only for a value outside IniFamily.
  throw std::logic_error("settings family not in the catalogue");
}

}  // namespace common
