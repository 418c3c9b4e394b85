/*
 * Maps catalogue keys and families to section and key names, and passes reads, writes and
 * deletions to the platform settings store under kRegApp. regSaveReported shows an error box when
 * a write fails. regChange groups several changes by section, so each section is written by one
 * changeSettings call.
 */
#include "common/frame_registry.h"

#include <algorithm>

#include "common/procerror.h"
#include "platform/settings.h"

namespace common {
namespace {

QString sectionOf(RegKey key) { return sectionName(setting(key).section); }

}  // namespace

QString regGet(RegKey key) { return platform::getSetting(kRegApp, sectionOf(key), keyName(key)); }

bool regSave(RegKey key, const QString& value) {
  return platform::saveSetting(kRegApp, sectionOf(key), keyName(key), value);
}

bool regSaveReported(RegKey key, const QString& value, const QString& procedure) {
  if (regSave(key, value)) return true;
  showProcedureError(procedure, 75,
                     QStringLiteral("レジストリーに書き込めません。 ") + sectionOf(key) + "\\" + keyName(key));
  return false;
}

bool regDelete(RegKey key) { return platform::deleteSetting(kRegApp, sectionOf(key), keyName(key)); }

bool regChange(const std::vector<RegChange>& changes) {
  // The sections in the order their first key comes, each with its keys.
  std::vector<std::pair<QString, std::vector<platform::SettingChange>>> sections;
  for (const auto& [key, value] : changes) {
    const QString section = sectionOf(key);
    // A linear search keeps the sections in first-seen order. For keys A(Main), B(Geometry) and
    // C(Main), Main is written with A and C, then Geometry with B. Within a section the keys keep
    // their given order.
    auto it = std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return s.first == section; });
    if (it == sections.end()) it = sections.insert(sections.end(), {section, {}});
    it->second.emplace_back(keyName(key), value);
  }
  for (const auto& [section, keys] : sections)
    if (!platform::changeSettings(kRegApp, section, keys)) return false;
  return true;
}

RegSection sectionOf(RegFamily family) {
  // Every family except WindowGeometry lives in the main section.
  return family == RegFamily::WindowGeometry ? RegSection::Geometry : RegSection::Main;
}

QString regGet(RegFamily family, const QString& member) {
  return platform::getSetting(kRegApp, sectionName(sectionOf(family)), member);
}

bool regSave(RegFamily family, const QString& member, const QString& value) {
  return platform::saveSetting(kRegApp, sectionName(sectionOf(family)), member, value);
}

bool regDelete(RegFamily family, const QString& member) {
  return platform::deleteSetting(kRegApp, sectionName(sectionOf(family)), member);
}

bool mainSectionReadable() { return platform::settingsReadable(kRegApp, sectionName(RegSection::Main)); }
QString mainSectionFile() { return platform::settingsFile(kRegApp, sectionName(RegSection::Main)); }

}  // namespace common
