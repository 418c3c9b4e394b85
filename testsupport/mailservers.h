#pragma once
// The tests' POP3 and SMTP servers (testsupport/mailservers.py) on free
// ports of 127.0.0.1, for as long as the object lives.
//
//   testsupport::MailServers servers({.popPassword = "pw", .smtpPassword = "pw"});
//   ... popLoginCheck({"127.0.0.1", servers.popPort(), ...}) ...
//   servers.events();    // {"pop-connect", "pop-login-ok", ...}
//   servers.messages();  // what the SMTP server received, decoded
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace testsupport {

class MailServers {
 public:
  struct Setup {
    QString user = QStringLiteral("order@maker.test");
    QString popPassword = QStringLiteral("pop secret");
    QString smtpPassword = QStringLiteral("pop secret");
    bool starttls = false;   // both offer STARTTLS with the tests' trusted certificate
    bool stranger = false;   // ... with a certificate nobody trusts
    bool strangerSmtp = false;  // POP3 with the trusted certificate, SMTP with the stranger's
    QString stall;   // "pop-quit", "smtp-data" or "smtp-quit": that answer never comes
  };

  explicit MailServers(const Setup& setup);
  MailServers() : MailServers(Setup{}) {}
  ~MailServers();

  int popPort() const { return popPort_; }
  int smtpPort() const { return smtpPort_; }
  // What happened so far, in order.
  QStringList events() const;
  // Each received message: mail_from, rcpt_tos, from, to, cc, bcc, subject,
  // body (decoded), header_lines (as sent), tls.
  std::vector<QJsonObject> messages() const;
  // The raw bytes of every message and the event log, for looking for what
  // must never travel.
  QByteArray everythingReceived() const;

 private:
  QTemporaryDir folder_;
  QProcess process_;
  int popPort_ = 0;
  int smtpPort_ = 0;
};

}  // namespace testsupport
