#include "shell/menuedit_model.h"

#include "common/frame_registry.h"
#include "common/ini.h"
#include "platform/colours.h"
#include "platform/msgbox.h"

namespace shell {
namespace {

// An empty text (after trimming) removes the value; else it is kept exactly.
// `key` is a RegKey, or a family and its member.
template <class... Key>
bool storeOrDelete(const QString& text, const Key&... key) {
  if (text.trimmed().isEmpty()) {
    if (common::regGet(key...).isEmpty()) return true;
    return common::regDelete(key...);
  }
  return common::regSave(key..., text);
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

bool MenuEditModel::writeAll() const {
  bool all = true;
  for (int g = 1; g <= kGroupCount; ++g) {
    for (const MenuSlot* slot : groupSlots(g))
      all = storeOrDelete(caption(slot->key), common::RegFamily::MenuCaption, slot->key) && all;
    all = storeOrDelete(colourText(g), groupColourKey(g)) && all;
  }
  return all;
}

}  // namespace shell
