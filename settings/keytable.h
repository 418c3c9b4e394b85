#pragma once
// A settings screen as data: its key table says, row by row, which stored
// keys a control edits, in which store they live (`ini` or the registry),
// how the stored text shows in the control, what the control gives back to
// store, the box's alignment, input method and length, and which keys get a
// copy of the value. Loading and saving walk the table in its order.
//
//   using namespace settings;
//   const std::vector<KeyRow> rows = {
//       {.keys = {IniKey::System_DenNo}, .box = "DenNo", .save = save::none(), .format = {.align = Align::Right}},
//       {.keys = {IniKey::System_HanNo}, .box = "HanNo", .load = load::flag("2"), .save = save::flag("2", "1")},
//       {.keys = {IniKey::MyCompany_MyName}, .box = "Text12", .copies = {RegKey::MyCompany_MyName}},
//       {.keys = {RegKey::PackMax}, .box = "Text10", .copies = {IniKey::PackMax}},
//   };
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "common/settingcatalogue.h"

namespace settings {

class SettingsModel;

using common::IniKey;
using common::RegKey;

// A stored key: a row of `ini` or a registry value.
using StoreKey = std::variant<IniKey, RegKey>;
// The stored text of a key ("" when there is none; a failed `ini` read shows
// its own box and gives "").
QString readStored(const StoreKey& key);

// A stored flag: "True" or "False" exactly; nothing for any other value.
std::optional<bool> storedFlag(const QString& value);

enum class Align { Left, Centre, Right };
// The input method of a box: as the desktop has it, hiragana, or off.
enum class InputMode { Any, Hiragana, Off };
struct BoxFormat {
  Align align = Align::Left;
  InputMode input = InputMode::Any;
  int maxLength = 0;  // characters; 0: no limit
};

// How the stored texts of a row (one per key) show in its control.
using LoadRule = std::function<void(SettingsModel& model, const QString& box, const QStringList& stored)>;
// What the control gives to store, one text per key; nothing: not written.
using SaveRule = std::function<std::optional<QStringList>(const SettingsModel& model, const QString& box)>;

// A group of option buttons storing one key: each option with its stored
// value, and the option a value of none of them selects.
struct OptionGroup {
  std::vector<std::pair<QString, QString>> options;  // option box, stored value
  QString byDefault;                                  // an option box of the list
};

namespace load {
LoadRule text();                          // the stored text as it stands
LoadRule textOr(const QString& whenEmpty);  // the stored text; an empty one shows `whenEmpty`
LoadRule flag(const QString& on = QStringLiteral("True"));  // ticked when the text is exactly `on`
LoadRule nonZero();                       // ticked when the text reads as a number other than 0
// Ticked for "True", clear for "False"; any other text shows `badValue` and
// leaves the box as it is.
LoadRule trueFalse(const QString& badValue);
LoadRule option(const OptionGroup& group);
}  // namespace load

namespace save {
SaveRule text();                          // the box's text as typed
SaveRule fixed(const QString& value);     // always `value`
SaveRule flag(const QString& on = QStringLiteral("True"), const QString& off = QStringLiteral("False"));
SaveRule option(const OptionGroup& group);  // the selected option's value
SaveRule exactNumber();                   // the number the text reads as, plain decimal digits ("6,000" → "6000")
SaveRule none();                          // shown only, never written
}  // namespace save

struct KeyRow {
  std::vector<StoreKey> keys;  // usually one; a control may stand for several keys
  QString box;                 // the control's table name; an option group's frame
  LoadRule load = load::text();
  SaveRule save = save::text();
  BoxFormat format = {};
  // Written with the value of the key at the same place in `keys`.
  std::vector<StoreKey> copies = {};
};

}  // namespace settings
