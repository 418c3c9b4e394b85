#include "shell/menuedit_model.h"

#include "common/frame_registry.h"
#include "common/ini.h"
#include "platform/colours.h"
#include "platform/msgbox.h"
#include "platform/settings.h"

namespace shell {
namespace {

// The change a box or colour makes: an empty text (after trimming) removes
// the value; else it is kept exactly.
platform::SettingChange changeOf(const QString& key, const QString& text) {
  if (text.trimmed().isEmpty()) return {key, std::nullopt};
  return {key, text};
}

}  // namespace

void MenuEditModel::load() {
  for (const MenuSlot& slot : menuSlots()) captions_[slot.key] = common::regGet(common::RegFamily::MenuCaption, slot.key);
  for (int g = 1; g <= kGroupCount; ++g) colours_[g - 1] = common::regGet(groupColourKey(g));
}

QString MenuEditModel::caption(const QString& key) const {
  auto it = captions_.find(key);
  return it == captions_.end() ? QString() : it->second;
}

void MenuEditModel::setCaption(const QString& key, const QString& text) {
  if (slotOfKey(key)) captions_[key] = text;
}

QColor MenuEditModel::boxColour(const QString& key) const {
  const MenuSlot* slot = slotOfKey(key);
  if (!slot || caption(key).isEmpty()) return QColor();
  return common::colourSetting(colourText(slot->group));
}

QColor MenuEditModel::dialogStart(int group) const {
  return common::colourSetting(colourText(group));
}

void MenuEditModel::chooseColour(int group, const QColor& colour) {
  if (group < 1 || group > kGroupCount || !colour.isValid()) return;
  colours_[group - 1] = platform::bgrText(colour);
}

bool MenuEditModel::save() const {
  if (!writeAll()) {
    platform::msgBox(QStringLiteral("保存に失敗しました。"),
                     platform::mb::OkOnly | platform::mb::Critical);
    return false;
  }
  platform::msgBox(QStringLiteral("保存が完了しました"), platform::mb::OkOnly);
  return true;
}

// The 39 values reach the registry in one write: a program stopped while
// saving leaves the menu as it was or as saved, never half of each.
bool MenuEditModel::writeAll() const {
  std::vector<platform::SettingChange> changes;
  for (int g = 1; g <= kGroupCount; ++g) {
    for (const MenuSlot* slot : groupSlots(g)) changes.push_back(changeOf(slot->key, caption(slot->key)));
    changes.push_back(changeOf(common::keyName(groupColourKey(g)), colourText(g)));
  }
  const QString section = common::sectionName(common::sectionOf(common::RegFamily::MenuCaption));
  return platform::changeSettings(common::kRegApp, section, changes);
}

}  // namespace shell
