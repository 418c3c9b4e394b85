#pragma once
// The order mail of the order-form screen: its text, the POP login before
// SMTP, the submission and the boxes that tell the user the result.
//
// The maker's mail endpoints are registry settings that setup writes
// (`OrderPopServer`, `OrderPopPort`, `OrderSmtpServer`, `OrderSmtpPort`,
// `OrderMailAccount`, `OrderMailTo`, `OrderMailPassword`). The password goes
// only into the two logins: never onto the clipboard, into a box or the mail.
#include <QString>

#include "platform/net.h"

namespace services {

// The orderer's data as the screen shows them.
struct OrderForm {
  QString books;                               // 注文部数
  QString amount, shipping, cashOnDelivery, total;  // the four price labels; empty without a price
  QString orderDate;                           // yyyy/MM/dd
  QString postalCode, prefecture, yearsInBusiness, address, company, telephone, fax, staff, staffKana,
      mailAddress, remarks;
};

inline const QString kOrderMailSubject = QStringLiteral("ドルカリオVer5　専用注文書　発注依頼");

// The 28 lines of the order mail, each ended by CR LF, values as they stand;
// the dealer's data from `ini` and the registry.
QString orderMailBody(const OrderForm& form);

// The maker's mail endpoints, from the registry.
struct OrderMailEndpoints {
  platform::net::MailServer pop;
  platform::net::MailServer smtp;
  QString addressee;
};
OrderMailEndpoints orderMailEndpoints();

// The recipient text: `to`, then "cc" and the copy list, then "bcc" and the
// blind-copy list, full-width forms folded to half-width, split at ";",
// trimmed, empty pieces dropped, joined by Tabs. Empty when `to` is.
QString RcptList(const QString& to, const QString& cc, const QString& bcc);

// True when the POP login failed.
bool PopLogin(const platform::net::MailServer& server);

// True on failure. An empty recipient text fails without a connection and
// leaves the clipboard alone; otherwise the clipboard holds the failure's
// text afterwards, empty after a success.
bool MailSend(const platform::net::MailServer& server, const QString& to, const QString& cc, const QString& bcc,
              const QString& senderName, const QString& subject, const QString& body);

// Mail_SendP: POP before SMTP, the submission and the box of its result.
// True when the mail was sent.
bool Mail_SendP(const QString& subject, const QString& body);

}  // namespace services
