#include "services/pricelist.h"

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

#include "common/text.h"

namespace services {

QString priceTableName(const QByteArray& priceList) {
  // Only the last line counts, so it is found in the bytes from the end (no
  // Shift-JIS character holds a CR or LF byte): a long list is never split
  // into lines. A line break that ends the list starts no further line.
  QByteArrayView text(priceList);
  if (text.endsWith("\r\n"))
    text.chop(2);
  else if (text.endsWith('\n') || text.endsWith('\r'))
    text.chop(1);
  qsizetype start = text.size();
  while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r') --start;
  const QString last = common::fromShiftJis(text.sliced(start).toByteArray());
  static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]{6}$"));
  return name.match(last).hasMatch() ? last : QString();
}

int Suu_GetP(const QString& books) {
  static const QStringList names = {"１冊", "２冊", "３冊", "４冊", "５冊", "６冊", "７冊", "８冊", "９冊", "１０冊"};
  return int(names.indexOf(books)) + 1;
}

Price priceOf(const PriceRow& row, int books) {
  const common::Number n(books);
  const int band = n <= row.branch1 ? 0 : (n >= row.branch3 ? 2 : 1);
  Price p;
  p.amount = n * row.qty;
  p.shipping = row.delivery[band];
  p.cashOnDelivery = row.cashOnDelivery[band];
  // The total adds the three figures as they are shown, each to the yen, so
  // that the lines and the total the customer reads agree.
  p.total = p.amount.roundedHalfAway() + p.shipping.roundedHalfAway() + p.cashOnDelivery.roundedHalfAway();
  return p;
}

}  // namespace services
