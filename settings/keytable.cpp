/*
 * Implements the load and save rules of a key table and the read of one stored key. Each rule is a
 * closure that captures its arguments by value when the table is built. Loading hands a rule the
 * texts read for a row's keys, in `keys` order. Saving asks a rule for the texts to store, and an
 * empty optional skips the row. The rules here look only at the first text, so a row of several
 * keys needs rules of its own.
 */
#include "settings/keytable.h"

#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/values.h"
#include "platform/msgbox.h"
#include "settings/settingsmodel.h"

namespace settings {
namespace {

// The first stored text of a row; rows of one key have just that.
QString first(const QStringList& stored) { return stored.isEmpty() ? QString() : stored.front(); }

// What a row of one key stores.
std::optional<QStringList> one(const QString& value) { return QStringList{value}; }

}  // namespace

// The variant picks the store: an IniKey goes through common::DBGetF, and anything else is a
// RegKey, so std::get cannot throw here.
QString readStored(const StoreKey& key) {
  if (const IniKey* ini = std::get_if<IniKey>(&key)) return common::DBGetF(*ini);
  return common::regGet(std::get<RegKey>(key));
}

// Case matters: "true" or "1" give nothing, which load::trueFalse turns into its message.
std::optional<bool> storedFlag(const QString& value) {
  if (value == QLatin1String("True")) return true;
  if (value == QLatin1String("False")) return false;
  return std::nullopt;
}

namespace load {

LoadRule text() {
  return [](SettingsModel& m, const QString& box, const QStringList& stored) { m.setText(box, first(stored)); };
}

LoadRule textOr(const QString& whenEmpty) {
  return [whenEmpty](SettingsModel& m, const QString& box, const QStringList& stored) {
    const QString value = first(stored);
    m.setText(box, value.isEmpty() ? whenEmpty : value);
  };
}

// Any text other than `on` clears the box, an empty one included; with the default, "true" in
// lower case clears it too.
LoadRule flag(const QString& on) {
  return [on](SettingsModel& m, const QString& box, const QStringList& stored) { m.setChecked(box, first(stored) == on); };
}

// N_chk's reading decides: a text it reads as zero, such as "0", clears the box.
LoadRule nonZero() {
  return [](SettingsModel& m, const QString& box, const QStringList& stored) {
    m.setChecked(box, !common::N_chk(first(stored)).isZero());
  };
}

LoadRule trueFalse(const QString& badValue) {
  return [badValue](SettingsModel& m, const QString& box, const QStringList& stored) {
    // For a bad value the box keeps whatever state it had before this load.
    if (const std::optional<bool> on = storedFlag(first(stored))) m.setChecked(box, *on);
    else platform::msgBox(badValue);
  };
}

LoadRule option(const OptionGroup& group) {
  return [group](SettingsModel& m, const QString&, const QStringList& stored) {
    const QString value = first(stored);
    QString chosen = group.byDefault;
    // The loop does not stop at a match, so when two options share a value the last one wins. A
    // value that matches none, an empty one included, selects `byDefault`.
    for (const auto& [box, optionValue] : group.options)
      if (optionValue == value) chosen = box;
    m.selectOption(group, chosen);
  };
}

}  // namespace load

namespace save {

SaveRule text() {
  return [](const SettingsModel& m, const QString& box) { return one(m.text(box)); };
}

SaveRule fixed(const QString& value) {
  return [value](const SettingsModel&, const QString&) { return one(value); };
}

SaveRule flag(const QString& on, const QString& off) {
  return [on, off](const SettingsModel& m, const QString& box) {
    return one(m.checked(box) ? on : off);
  };
}

SaveRule option(const OptionGroup& group) {
  return [group](const SettingsModel& m, const QString&) {
    const QString chosen = m.selectedOption(group);
    // If the selected box is not in the list, nothing is returned and the key is left unwritten.
    for (const auto& [box, optionValue] : group.options)
      if (box == chosen) return one(optionValue);
    return std::optional<QStringList>();
  };
}

SaveRule exactNumber() {
  return [](const SettingsModel& m, const QString& box) {
    // The stored text is N_chk's plain form of the box, e.g. "6,000" is stored as "6000".
    return one(common::N_chk(m.text(box)).toPlainText());
  };
}

// Rows with this rule are still read on load, so a shown-only key fills its box but a save never
// touches it.
SaveRule none() {
  return [](const SettingsModel&, const QString&) { return std::optional<QStringList>(); };
}

}  // namespace save

}  // namespace settings
