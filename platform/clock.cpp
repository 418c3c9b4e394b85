#include "platform/clock.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {
namespace {
QDateTime& fixedNow() {
  static QDateTime value;
  return value;
}
QString& fixedShortDate() {
  static QString value;
  return value;
}
QSize& fixedScreen() {
  static QSize value;
  return value;
}
}  // namespace

QDateTime now() {
  if (fixedNow().isValid()) return fixedNow();
  const QByteArray env = qgetenv("DOLKA_NOW");
  if (!env.isEmpty()) {
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(env), Qt::ISODate);
    if (t.isValid()) return t;
  }
  return QDateTime::currentDateTime();
}

QDate today() { return now().date(); }

QString shortDateFormat() {
  if (!fixedShortDate().isEmpty()) return fixedShortDate();
  const QByteArray env = qgetenv("DOLKA_SHORT_DATE");
  if (!env.isEmpty()) return QString::fromUtf8(env);
  return QStringLiteral("yyyy/MM/dd");
}

QString shortDateToday() { return today().toString(shortDateFormat()); }

QSize screenSize() {
  if (fixedScreen().isValid()) return fixedScreen();
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (QScreen* s = app->primaryScreen()) return s->size();
  return QSize(1920, 1080);
}

void setFixedNow(const QDateTime& t) { fixedNow() = t; }
void setShortDateFormat(const QString& pattern) { fixedShortDate() = pattern; }
void setFixedScreenSize(const QSize& size) { fixedScreen() = size; }

}  // namespace platform
