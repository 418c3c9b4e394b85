#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <time.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <utility>
#include <vector>

#include "platform/filestamp.h"
#include "platform/wholefile.h"

namespace platform {
namespace {

using Entries = std::vector<std::pair<QString, QString>>;

// A name safe as one file-name component, the same for any letter case.
QString fileSafe(const QString& name) {
  QString out;
  for (unsigned char c : name.toLower().toUtf8()) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
      out += QChar(c);
    else
      out += QString("%%1").arg(c, 2, 16, QChar('0'));
  }
  return out.isEmpty() ? QStringLiteral("%00") : out;
}

QString sectionFile(const QString& app, const QString& section) {
  return settingsRoot() + "/" + fileSafe(app) + "/" + fileSafe(section) + ".conf";
}

QString escape(const QString& s) {
  QString out;
  for (QChar c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '=') out += "\\e";
    else out += c;
  }
  return out;
}

QString unescape(const QString& s) {
  QString out;
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const QChar n = s[++i];
      out += n == 'n' ? QChar('\n') : n == 'r' ? QChar('\r') : n == 'e' ? QChar('=') : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A section file this store writes holds a few kilobytes; a larger one is
// not its own, and is not read into memory.
constexpr qint64 kMaxSectionFileSize = 16 << 20;

// The entries of a section file; a missing file has none. False when the
// file is there but is not one this store wrote (it cannot be opened, is
// larger than any section, holds a NUL byte or text that is not UTF-8, a
// line that is no "key=value", or a last line without its line end, as a
// file cut short leaves it): a write must then leave it alone, or it would
// replace what it holds.
bool readFile(const QString& path, Entries* entries) {
  // Only a file that is not there is a section without entries: one behind a
  // folder this user may not search (another user's, as a run under sudo
  // leaves it) or behind a file in a folder's place is there but unread.
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return errno == ENOENT;
  const QFileInfo info(path);
  QFile f(path);
  if (!info.isFile() || !f.open(QIODevice::ReadOnly) || f.size() > kMaxSectionFileSize) return false;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError || bytes.contains('\0')) return false;
  // Every line the store writes ends with its line end: what follows the
  // last one is a line cut short (a disk that filled up, a copy stopped
  // half-way), whose value is not taken; the whole lines still read.
  const qsizetype whole = bytes.lastIndexOf('\n') + 1;
  QStringDecoder utf8(QStringConverter::Utf8);
  const QString text = utf8(bytes.left(whole));
  if (utf8.hasError()) return false;
  bool sound = whole == bytes.size();
  for (QString line : text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);  // a file saved with CR LF line ends
    if (line.isEmpty()) continue;
    const int eq = line.indexOf('=');
    if (eq < 0) {
      sound = false;
      continue;
    }
    entries->emplace_back(unescape(line.left(eq)), unescape(line.mid(eq + 1)));
  }
  return sound;
}

// A file read before is read again only when it may have changed (another
// program, or this one, wrote it): what it held is kept per file with its
// inode, size and times. The file system stamps a write with a coarse clock,
// so a file written less than a second before it was read is read again next
// time; one older than that shows any later write in its times. Reading the
// same setting on every key then costs one stat.
struct ReadFile {
  FileStamp stamp;
  Entries entries;
  bool sound = false;
};

bool settledAt(const timespec& stamped) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec - stamped.tv_sec > 1;
}

bool readEntries(const QString& path, Entries* entries) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return readFile(path, entries);
  const FileStamp stamp = stampOf(st);
  static QMutex mutex;
  static QHash<QString, ReadFile> read;
  {
    QMutexLocker lock(&mutex);
    if (const auto it = read.constFind(path); it != read.cend() && it->stamp == stamp) {
      entries->insert(entries->end(), it->entries.begin(), it->entries.end());
      return it->sound;
    }
  }
  ReadFile file{stamp, {}, false};
  file.sound = readFile(path, &file.entries);
  entries->insert(entries->end(), file.entries.begin(), file.entries.end());
  const bool sound = file.sound;
  QMutexLocker lock(&mutex);
  if (settledAt(stamp.modified) && settledAt(stamp.changed)) read.insert(path, std::move(file));
  else read.remove(path);
  return sound;
}

Entries readEntries(const QString& path) {
  Entries entries;
  readEntries(path, &entries);
  return entries;
}

constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The store holds settings that are the user's own (the archive password
// among them): its folders and files are readable by the owner only.
void makeOwnerFolder(const QString& dir) {
  QDir().mkpath(dir);
  QFile::setPermissions(dir, kOwnerOnly | QFile::ExeOwner);
}

std::atomic<bool> gReadOnly{false};

std::function<void(const QString&)>& writeHook() {
  static std::function<void(const QString&)> hook;
  return hook;
}

bool writeEntries(const QString& path, const Entries& entries) {
  if (gReadOnly) return false;
  makeOwnerFolder(QFileInfo(path).absolutePath());
  QString text;
  for (const auto& [k, v] : entries) text += escape(k) + '=' + escape(v) + '\n';
  if (replaceFile(path, text.toUtf8(), kOwnerOnly) != 0) return false;
  if (writeHook()) writeHook()(path);
  return true;
}

// Serialises read-modify-write cycles of all processes on one application.
class StoreLock {
 public:
  explicit StoreLock(const QString& app) {
    const QString dir = settingsRoot() + "/" + fileSafe(app);
    makeOwnerFolder(settingsRoot());
    makeOwnerFolder(dir);
    fd_ = ::open(QFile::encodeName(dir + "/.lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  int fd_ = -1;
};

Entries::iterator findKey(Entries& entries, const QString& key) {
  for (auto it = entries.begin(); it != entries.end(); ++it)
    if (it->first.compare(key, Qt::CaseInsensitive) == 0) return it;
  return entries.end();
}

}  // namespace

QString settingsRoot() {
  const QByteArray env = qgetenv("DOLKA_SETTINGS_ROOT");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/dolka53/registry";
}

QString getSetting(const QString& app, const QString& section, const QString& key, const QString& def) {
  Entries entries = readEntries(sectionFile(app, section));
  auto it = findKey(entries, key);
  return it == entries.end() ? def : it->second;
}

bool settingsReadable(const QString& app, const QString& section) {
  Entries entries;
  return readEntries(sectionFile(app, section), &entries);
}

QString settingsFile(const QString& app, const QString& section) { return sectionFile(app, section); }

bool changeSettings(const QString& app, const QString& section, const std::vector<SettingChange>& changes) {
  StoreLock lock(app);
  const QString path = sectionFile(app, section);
  Entries entries;
  if (!readEntries(path, &entries)) return false;
  bool changed = false;
  for (const auto& [key, value] : changes) {
    const auto it = findKey(entries, key);
    if (value && it == entries.end()) entries.emplace_back(key, *value);
    else if (value) it->second = *value;
    else if (it != entries.end()) entries.erase(it);
    else continue;  // removing a key that is not there writes nothing
    changed = true;
  }
  return !changed || writeEntries(path, entries);
}

bool saveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
  return changeSettings(app, section, {{key, value}});
}

bool deleteSetting(const QString& app, const QString& section, const QString& key) {
  return changeSettings(app, section, {{key, std::nullopt}});
}

bool deleteSection(const QString& app, const QString& section) {
  if (gReadOnly) return false;
  StoreLock lock(app);
  const QString path = sectionFile(app, section);
  return !QFile::exists(path) || QFile::remove(path);
}

QStringList settingKeys(const QString& app, const QString& section) {
  QStringList keys;
  for (const auto& e : readEntries(sectionFile(app, section))) keys << e.first;
  return keys;
}

void setSettingsReadOnly(bool readOnly) { gReadOnly = readOnly; }

void setSettingsWriteHook(std::function<void(const QString& file)> hook) { writeHook() = std::move(hook); }

}  // namespace platform
