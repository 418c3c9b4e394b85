#pragma once
// Today, now, the desktop's short-date form and the screen size. Each can be
// fixed by tests (and by the environment: DOLKA_NOW "yyyy-MM-ddTHH:mm:ss",
// DOLKA_SHORT_DATE) so that date rules can be exercised on any day.
#include <QDate>
#include <QDateTime>
#include <QSize>
#include <QString>

namespace platform {

QDate today();
QDateTime now();
// The desktop's short-date pattern in Qt notation; "yyyy/MM/dd" unless set.
QString shortDateFormat();
// Today formatted in the short-date pattern.
QString shortDateToday();
// A day in the "yyyy/MM/dd" form dates are stored and shown in, and back:
// the same as QDate's toString/fromString with that pattern, the usual case
// (ten digits and slashes) without the general parser.
QString slashDateText(const QDate& day);
QDate slashDate(QStringView text);
// The primary screen's size in pixels (1920×1080 without a screen).
QSize screenSize();

void setFixedNow(const QDateTime& now);  // invalid QDateTime: the real clock
void setShortDateFormat(const QString& pattern);  // empty: the default
void setFixedScreenSize(const QSize& size);       // invalid size: the real one

}  // namespace platform
