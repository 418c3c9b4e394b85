/*
 * Gathers the machine facts into a SystemInfo from the account database, os-release, the
 * firmware's DMI files, QSysInfo and the primary screen. readSystemInfo calls small readers in
 * turn on one struct, and each reader leaves its fields at their defaults when its source is
 * absent or unreadable. Every file path is resolved below the given root, so a test tree stands in
 * for the machine's own.
 */
#include "platform/sysinfo.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include "platform/clock.h"

namespace platform {
namespace {

// The first line of a file, trimmed; empty when it cannot be read.
QString firstLine(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readLine()).trimmed();
}

// A value of os-release: bare, or in double or single quotes with
// backslash escapes.
QString unquote(QString value) {
  // Quotes are stripped only when the first and last characters are the same quote; then each
  // backslash pair gives its second character, so a"b written with an escaped quote becomes a"b.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  static const QRegularExpression escape(QStringLiteral(R"(\\(.))"));
  return value.replace(escape, QStringLiteral("\\1"));
}

QHash<QString, QString> readOsRelease(const QDir& root) {
  QFile file(root.filePath("etc/os-release"));
  // The fallback is taken only when the etc file does not exist; an etc file that exists but
  // cannot be opened yields no fields.
  if (!file.exists()) file.setFileName(root.filePath("usr/lib/os-release"));
  QHash<QString, QString> fields;
  if (!file.open(QIODevice::ReadOnly)) return fields;
  for (const QString& raw : QString::fromUtf8(file.readAll()).split('\n')) {
    const QString line = raw.trimmed();
    const qsizetype eq = line.indexOf('=');
    // eq <= 0 skips lines with no '=' or an empty name; a repeated name keeps its last value,
    // since insert replaces.
    if (line.startsWith('#') || eq <= 0) continue;
    fields.insert(line.left(eq), unquote(line.mid(eq + 1)));
  }
  return fields;
}

// "12" gives 12, "22.04" gives 22 (22.04 rounded), "3.19.1" gives 3; 0 when
// the text does not start with a number.
int versionNumber(const QString& versionId) {
  // Only major and an optional minor are captured: "3.19.1" matches "3.19", which rounds to 3.
  static const QRegularExpression majorMinor(QStringLiteral(R"(^(\d+(?:\.\d+)?))"));
  const QRegularExpressionMatch m = majorMinor.match(versionId);
  return m.hasMatch() ? qRound(m.captured(1).toDouble()) : 0;
}

void readAccount(SystemInfo& info) {
  const passwd* account = ::getpwuid(::getuid());
  if (!account) return;
  info.userName = QString::fromLocal8Bit(account->pw_name);
  // The GECOS field is comma-separated; only its first part, the full name, is kept.
  if (account->pw_gecos) info.regOwner = QString::fromLocal8Bit(account->pw_gecos).section(',', 0, 0).trimmed();
}

void readMachine(SystemInfo& info, const QDir& root) {
  const QString dmi = QStringLiteral("sys/class/dmi/id/");
  info.manufacturer = firstLine(root.filePath(dmi + "sys_vendor"));
  info.model = firstLine(root.filePath(dmi + "product_name"));
  info.serialNo = firstLine(root.filePath(dmi + "product_serial"));
}

void readWorkArea(SystemInfo& info) {
  QSize area = screenSize();
  // Without a QGuiApplication or a primary screen, the work area falls back to screenSize().
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (QScreen* screen = app->primaryScreen()) area = screen->availableGeometry().size();
  info.workAreaWidth = area.width();
  info.workAreaHeight = area.height();
}

}  // namespace

SystemInfo readSystemInfo(const QString& rootPath) {
  const QDir root(rootPath);
  SystemInfo info;
  info.computerName = QSysInfo::machineHostName();
  readAccount(info);
  const QHash<QString, QString> os = readOsRelease(root);
  info.productName = os.value(QStringLiteral("PRETTY_NAME"));
  info.osVersion = versionNumber(os.value(QStringLiteral("VERSION_ID")));
  info.osBuild = QSysInfo::kernelVersion();
  readMachine(info, root);
  readWorkArea(info);
  return info;
}

}  // namespace platform
