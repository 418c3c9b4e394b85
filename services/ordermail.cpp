/*
 * Builds the order mail's text from the screen's form, the ini and the registry, and sends it
 * through platform/net. Mail_SendP runs the whole order: it reads the endpoints, logs in to POP,
 * then calls MailSend for the one addressee, and shows a box after whichever step ends it.
 * RcptList flattens the three address lists into Tab-separated text with "cc" and "bcc" marker
 * pieces, and MailSend reads those markers back into the three lists. PopLogin and MailSend return
 * true on failure, while Mail_SendP returns true on success.
 */
#include "services/ordermail.h"

#include <QClipboard>
#include <QGuiApplication>

#include "common/format.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/text.h"
#include "common/values.h"
#include "platform/msgbox.h"

namespace services {
namespace {

using namespace platform;

// A full-width space, used as the separator in every dealer line and value line.
const QString kSpace = QStringLiteral("　");
const QString kCrLf = QStringLiteral("\r\n");

QString valueLine(const QString& name, const QString& value) {
  return kSpace + name + QStringLiteral("　＝　") + value;
}

// A counter as six digits; a text that is no number stays as it is.
QString sixDigits(const QString& counter) {
  const std::optional<common::Number> n = common::parseNumber(counter);
  // For example, counter "42" becomes "000042", while "A12" is kept as it is.
  return n ? common::formatNumber(*n, u"000000") : counter;
}

int portOf(common::RegKey key, int fallback) {
  bool ok = false;
  const int port = common::regGet(key).trimmed().toInt(&ok);
  // A text that is not an integer, or a port outside 1 to 65535, falls back to the default. For
  // example, "70000" or "abc" gives 110 for POP and 587 for SMTP.
  return ok && port > 0 && port < 65536 ? port : fallback;
}

void putOnClipboard(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(text);
}

}  // namespace

QString orderMailBody(const OrderForm& f) {
  using common::DBGetF;
  using common::regGet;
  const QStringList lines = {
      kOrderMailSubject,
      QString(),
      DBGetF(common::IniKey::MyCompany_MyName) + kSpace + DBGetF(common::IniKey::MyCompany_Kyoten) + kSpace + DBGetF(common::IniKey::MyCompany_MyTel) + kSpace +
          regGet(common::RegKey::RegOwner),
      regGet(common::RegKey::ProductName) + kSpace + regGet(common::RegKey::Ver) + kSpace + regGet(common::RegKey::Rel) + kSpace + regGet(common::RegKey::RelEnd),
      QString(),
      valueLine("Tuumon_UserSuu", f.books),
      QString(),
      valueLine("注文書", f.amount),
      valueLine("送料", f.shipping),
      valueLine("代引き", f.cashOnDelivery),
      valueLine("合計", f.total),
      QString(),
      valueLine("Tuumon_UserDate", f.orderDate),
      valueLine("Tuumon_UserMail", f.postalCode),
      valueLine("Tuumon_UserkEN", f.prefecture),
      valueLine("Tuumon_UserNen", f.yearsInBusiness),
      valueLine("Tuumon_UserAddres", f.address),
      valueLine("Tuumon_UserCompany", f.company),
      valueLine("Tuumon_UserTel", f.telephone),
      valueLine("Tuumon_UserFax", f.fax),
      valueLine("Tuumon_UserStaff", f.staff),
      valueLine("Tuumon_UserStaffKana", f.staffKana),
      valueLine("Tuumon_UserEMail", f.mailAddress),
      valueLine("Tuumon_UserMemo", f.remarks),
      valueLine("System_DenNo", sixDigits(DBGetF(common::IniKey::System_DenNo))),
      QString(),
      valueLine("System_HanNo", DBGetF(common::IniKey::System_HanNo)),
      QString(),
  };
  // join puts CR LF only between lines, so one more is appended. That way the last, empty line
  // also ends with CR LF.
  return lines.join(kCrLf) + kCrLf;
}

OrderMailEndpoints orderMailEndpoints() {
  using common::regGet;
  const QString account = regGet(common::RegKey::OrderMailAccount).trimmed();
  // Only the server names and the account are trimmed; the password is used exactly as stored.
  const QString password = regGet(common::RegKey::OrderMailPassword);
  OrderMailEndpoints e;
  // Both logins use the same account and password.
  e.pop = {regGet(common::RegKey::OrderPopServer).trimmed(), portOf(common::RegKey::OrderPopPort, 110), account, password};
  e.smtp = {regGet(common::RegKey::OrderSmtpServer).trimmed(), portOf(common::RegKey::OrderSmtpPort, 587), account, password};
  e.addressee = regGet(common::RegKey::OrderMailTo).trimmed();
  return e;
}

QString RcptList(const QString& to, const QString& cc, const QString& bcc) {
  if (to.isEmpty()) return QString();
  QString text = to;
  // For example, to "a@x；b@y" with cc "c@z" gives "a@x;b@y;cc;c@z". After folding and splitting,
  // that becomes "a@x", "b@y", "cc", "c@z" joined by Tabs.
  if (!cc.isEmpty()) text += QStringLiteral(";cc;") + cc;
  if (!bcc.isEmpty()) text += QStringLiteral(";bcc;") + bcc;
  QStringList pieces;
  // Folding runs after the markers are joined, so a full-width "；" typed in any list also
  // separates addresses.
  for (const QString& piece : common::halfWidthForms(text).split(';')) {
    const QString trimmed = piece.trimmed();
    if (!trimmed.isEmpty()) pieces << trimmed;
  }
  return pieces.join('\t');
}

bool PopLogin(const net::MailServer& server) { return !net::popLoginCheck(server).ok; }

bool MailSend(const net::MailServer& server, const QString& to, const QString& cc, const QString& bcc,
              const QString& senderName, const QString& subject, const QString& body) {
  const QString recipients = RcptList(to, cc, bcc);
  // Returns true, which here means failure.
  if (recipients.isEmpty()) return true;
  net::MailMessage m;
  m.fromName = senderName;
  m.fromAddress = server.user;
  // "cc" and "bcc" switch the list the addresses after them go to.
  QStringList* list = &m.to;
  for (const QString& piece : recipients.split('\t')) {
    if (piece == QLatin1String("cc")) list = &m.cc;
    else if (piece == QLatin1String("bcc")) list = &m.bcc;
    else *list << piece;
  }
  m.subject = subject;
  m.body = body;
  // The "to" list can still be empty when "to" held only separators but a copy list did not. For
  // example, " ; " with cc "c@z" leaves c@z in cc only, so nothing is sent.
  const net::MailResult r = m.to.isEmpty() ? net::MailResult{false, QStringLiteral("宛先がありません。")}
                                           : net::sendMail(server, m);
  // The clipboard ends up empty after a success and holds the error text after a failure.
  putOnClipboard(r.ok ? QString() : r.error);
  return !r.ok;
}

bool Mail_SendP(const QString& subject, const QString& body) {
  const OrderMailEndpoints e = orderMailEndpoints();
  // True means the login failed, so the SMTP step is never reached.
  if (PopLogin(e.pop)) {
    msgBox(QStringLiteral("POP before SMTP に失敗しました"), mb::Critical, QStringLiteral("認証失敗"));
    return false;
  }
  // The sender name is the ini company name; the from address is the SMTP account. There are no
  // copy lists.
  if (MailSend(e.smtp, e.addressee, QString(), QString(), common::DBGetF(common::IniKey::Tuumon_UserCompany), subject, body)) {
    msgBox(QStringLiteral("メール送信に失敗しました。"), mb::Critical, QStringLiteral("メール送信エラー"));
    return false;
  }
  msgBox(QStringLiteral("送信しました。　◆注文確認は、２～３日後、メールにて連絡させていただきます。"), mb::Information,
         QStringLiteral("注文書発注"));
  return true;
}

}  // namespace services
