/*
 * Runs a settings screen's key table against the store. Load reads each row's keys and hands the
 * texts to the row's load rule. Save runs the checks, then gathers every row's texts into one list
 * of key and value pairs. It passes that list to writeSettings together with the screen's extra
 * writes. A check that names a box stops the save before anything is gathered, and a write failure
 * is shown as a procedure error.
 */
#include "settings/settingsmodel.h"

#include "common/amountbox.h"
#include "common/procerror.h"
#include "platform/msgbox.h"
#include "settings/settingswrite.h"

namespace settings {

Check requireText(const QString& box, const QString& message, const QString& title) {
  return [box, message, title](SettingsModel& model) {
    // Only an empty text fails; a box of spaces passes.
    if (!model.text(box).isEmpty()) return QString();
    platform::msgBox(message, platform::mb::Critical, title);
    return box;
  };
}

Check requireNumber(const QString& box) {
  return [box](SettingsModel& model) {
    if (!common::notAnAmount(model.text(box))) return QString();
    platform::msgBox(QString::fromUtf16(common::kNotANumberMessage));
    return box;
  };
}

SettingsModel::SettingsModel(ScreenKeys keys) : keys_(std::move(keys)) {}

bool SettingsModel::load() {
  // One read that fails (another program holding the file) ends the load:
  // the keys after it would each wait for the file and fail the same.
  const common::ToldFailures told;
  for (const KeyRow& row : keys_.rows) {
    QStringList stored;
    for (const StoreKey& key : row.keys) {
      stored << readStored(key);
      // Failure is checked after each key, not each row, so a row of several keys stops at its
      // first failed key and its load rule never runs with a partial list.
      if (told.any()) return false;
    }
    row.load(*this, row.box, stored);
  }
  return true;
}

SaveResult SettingsModel::save() {
  // Checks run in table order and the first refusal ends the save, so later checks show no
  // message.
  for (const Check& check : keys_.checks) {
    const QString box = check(*this);
    if (!box.isEmpty()) return {.saved = false, .refusedBox = box};
  }
  std::vector<StoredValue> values;
  for (const KeyRow& row : keys_.rows) {
    const std::optional<QStringList> texts = row.save(*this, row.box);
    if (!texts) continue;
    // Keys and texts pair by position up to the shorter list, and copies[i] gets the text of
    // keys[i]; keys {A, B} with copies {C} give the writes A, C, B.
    for (size_t i = 0; i < row.keys.size() && i < size_t(texts->size()); ++i) {
      values.push_back({row.keys[i], texts->at(qsizetype(i))});
      if (i < row.copies.size()) values.push_back({row.copies[i], texts->at(qsizetype(i))});
    }
  }
  try {
    // The callback hands the screen's extra writes the database that writeSettings uses; anything
    // they throw lands in the catch below.
    writeSettings(values, [this](platform::Database& db) {
      if (keys_.alsoWrite) keys_.alsoWrite(db, *this);
    });
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("WriB_Click"), e);
    // A default result: not saved and no box, so the window moves no focus.
    return {};
  }
  platform::msgBox(keys_.saved.text, keys_.saved.style, keys_.saved.title);
  return {.saved = true, .refusedBox = {}};
}

QString SettingsModel::selectedOption(const OptionGroup& group) const {
  // If several options are ticked, the first in list order wins.
  for (const auto& [box, stored] : group.options)
    if (checked(box)) return box;
  return group.byDefault;
}

void SettingsModel::selectOption(const OptionGroup& group, const QString& optionBox) {
  // Every option in the group is set, only the named one ticked; a name outside the list clears
  // them all.
  for (const auto& [box, stored] : group.options) setChecked(box, box == optionBox);
}

}  // namespace settings
