#include "platform/clock.h"

#include <QGuiApplication>
#include <QScreen>

#include <time.h>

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

// The local day as QDateTime::currentDateTime() has it: the zone looked up
// again (tzset, as Qt does, so that a change of the zone is seen at once),
// then the current second in it; without building a date and time and
// working its offset out backwards (mktime), which looks the zone up again.
QDate today() {
  if (fixedNow().isValid()) return fixedNow().date();
  if (!qEnvironmentVariableIsEmpty("DOLKA_NOW")) return now().date();
  timespec clock{};
  tm local{};
  ::tzset();
  if (::clock_gettime(CLOCK_REALTIME, &clock) != 0 || !::localtime_r(&clock.tv_sec, &local)) return now().date();
  return QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

QString shortDateFormat() {
  if (!fixedShortDate().isEmpty()) return fixedShortDate();
  const QByteArray env = qgetenv("DOLKA_SHORT_DATE");
  if (!env.isEmpty()) return QString::fromUtf8(env);
  return QStringLiteral("yyyy/MM/dd");
}

namespace {
const QString kSlashDate = QStringLiteral("yyyy/MM/dd");

// The number of `count` ASCII digits from `at`, or -1.
int digitsAt(QStringView text, qsizetype at, int count) {
  int n = 0;
  for (qsizetype i = at; i < at + count; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    n = n * 10 + (c - u'0');
  }
  return n;
}
}  // namespace

QString slashDateText(const QDate& day) {
  if (!day.isValid() || day.year() < 1000 || day.year() > 9999) return day.toString(kSlashDate);
  char16_t out[10];
  const auto put = [&out](int at, int value, int width) {
    for (int i = at + width - 1; i >= at; --i, value /= 10) out[i] = char16_t(u'0' + value % 10);
  };
  put(0, day.year(), 4);
  out[4] = u'/';
  put(5, day.month(), 2);
  out[7] = u'/';
  put(8, day.day(), 2);
  return QString(reinterpret_cast<const QChar*>(out), 10);
}

std::optional<QDate> storedDate(QStringView text) {
  if (text.size() != 10 || text[4] != u'/' || text[7] != u'/') return std::nullopt;
  const int y = digitsAt(text, 0, 4), m = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2);
  if (y < 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d)) return std::nullopt;
  return QDate(y, m, d);
}

QDate slashDate(QStringView text) {
  // An emptied date box: no date, without the pattern parser.
  if (text.isEmpty()) return QDate();
  if (const std::optional<QDate> day = storedDate(text)) return *day;
  return QDate::fromString(text.toString(), kSlashDate);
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
