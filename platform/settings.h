#pragma once
// Per-user settings store (the system's registry): application, section and
// key map to a text. Sections and keys match without regard to case. Every
// write reaches the disk at once and every read sees what other processes
// wrote. The root folder is $DOLKA_SETTINGS_ROOT, else the XDG config folder.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

QString settingsRoot();

// Reads a value; returns `def` when the section or key is absent.
QString getSetting(const QString& app, const QString& section, const QString& key,
                   const QString& def = QString());
// False when the section's file is there but is not one this store wrote (it
// cannot be opened, is larger than any section, holds a NUL byte or text that
// is not UTF-8, a line that is no "key=value", or a last line cut short), or
// lies behind a folder this user may not search: reads then answer as for an
// absent key and writes are refused. A missing file is readable (it has no
// keys).
bool settingsReadable(const QString& app, const QString& section);
// The file that holds a section, for messages.
QString settingsFile(const QString& app, const QString& section);
// Writes a value; false when the store cannot be written.
bool saveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);
bool deleteSetting(const QString& app, const QString& section, const QString& key);
// Several keys of one section in one write: a value sets its key, nothing
// removes it. The file holds every change or none of them, whenever the
// process stops. False when the store cannot be written.
using SettingChange = std::pair<QString, std::optional<QString>>;
bool changeSettings(const QString& app, const QString& section, const std::vector<SettingChange>& changes);
bool deleteSection(const QString& app, const QString& section);
// Keys of a section in the order they were first written.
QStringList settingKeys(const QString& app, const QString& section);

// For tests: while set, every write and delete fails as on a disk that
// cannot be written; reads go on.
void setSettingsReadOnly(bool readOnly);
// For tests: called with the file each time a section's file has been
// replaced (what a process stopped just then leaves on the disk).
void setSettingsWriteHook(std::function<void(const QString& file)> hook);

}  // namespace platform
