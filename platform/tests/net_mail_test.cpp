/*
 * Tests login checks, sending and message building against the local mail servers from
 * testsupport, which record each protocol step as an event and each received message as a JSON
 * object. Each test makes its own servers with the passwords and options it needs, such as
 * STARTTLS, an untrusted certificate or a stalled step. The `pop` and `smtp` helpers point a
 * `MailServer` at those ports with one shared account. `sample` builds a message whose fields are
 * meant to be hard to encode. The checks then read the result, the received messages and the order
 * of the events.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>

#include "platform/net.h"
#include "testsupport/mailservers.h"

using namespace platform::net;
using testsupport::MailServers;

namespace {

const QString kUser = QStringLiteral("order@maker.test");
// Quotes, a space and non-ASCII text make the login's quoting and encoding matter;
// `SendWithoutTls` also checks that its UTF-8 bytes never appear in what the server received.
const QString kPassword = QStringLiteral("p'w \"日本\"");

// The password parameter lets a test log in with a wrong password while keeping the same user.
MailServer pop(const MailServers& s, const QString& password = kPassword) {
  return {QStringLiteral("127.0.0.1"), s.popPort(), kUser, password};
}
MailServer smtp(const MailServers& s, const QString& password = kPassword) {
  return {QStringLiteral("127.0.0.1"), s.smtpPort(), kUser, password};
}

MailMessage sample() {
  MailMessage m;
  // CR LF followed by a Bcc line tests for header injection. The body holds full-width characters,
  // text shaped like an encoded word and a line with only ".", so the transfer encoding must bring
  // it back byte for byte.
  m.fromName = QStringLiteral("ミナヅ自動車\r\nBcc: evil@x.test");
  m.fromAddress = kUser;
  m.to = {QStringLiteral("orders@maker.test")};
  m.subject = QStringLiteral("ドルカリオVer5　専用注文書　発注依頼");
  m.body = QStringLiteral("一行目　＝　値\r\n\r\n=?UTF-8?B?x?= .\r\n.\r\n");
  return m;
}

}  // namespace

TEST(NetMail, PopLoginCheck) {
  MailServers servers({.popPassword = kPassword, .smtpPassword = kPassword});
  EXPECT_TRUE(popLoginCheck(pop(servers)).ok);
  const MailResult refused = popLoginCheck(pop(servers, "wrong"));
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error.toStdString(), "ユーザー名またはパスワードが違います。");
  // The first connection's successful login is followed by a STAT before the second connection is
  // refused.
  EXPECT_EQ(servers.events(), (QStringList{"pop-connect", "pop-login-ok", "pop-stat", "pop-connect",
                                           "pop-login-refused"}));
}

// The message arrives as written: subject and body decoded exactly, the
// sender's name on one header line, a blind copy only in the envelope.
TEST(NetMail, SendWithoutTls) {
  MailServers servers({.popPassword = kPassword, .smtpPassword = kPassword});
  MailMessage m = sample();
  m.cc = {QStringLiteral("copy@maker.test")};
  m.bcc = {QStringLiteral("blind@maker.test")};
  const MailResult r = sendMail(smtp(servers), m);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  const auto messages = servers.messages();
  ASSERT_EQ(messages.size(), 1u);
  const QJsonObject got = messages[0];
  EXPECT_EQ(got["subject"].toString(), m.subject);
  EXPECT_EQ(got["body"].toString(), m.body);
  EXPECT_EQ(got["mail_from"].toString(), kUser);
  // The envelope lists To, then Cc, then Bcc, while no Bcc header reaches the message.
  EXPECT_EQ(got["rcpt_tos"].toArray().toVariantList(),
            (QVariantList{"orders@maker.test", "copy@maker.test", "blind@maker.test"}));
  EXPECT_EQ(got["to"].toString(), "orders@maker.test");
  EXPECT_EQ(got["cc"].toString(), "copy@maker.test");
  EXPECT_TRUE(got["bcc"].isNull());
  // The line break is gone from the name, and what remains is quoted because it contains a colon.
  EXPECT_EQ(got["from"].toString(), QStringLiteral("\"ミナヅ自動車Bcc: evil@x.test\" <order@maker.test>"));
  for (const QJsonValue& line : got["header_lines"].toArray())
    EXPECT_FALSE(line.toString().startsWith("Bcc")) << line.toString().toStdString();
  EXPECT_FALSE(got["tls"].toBool());
  EXPECT_FALSE(servers.everythingReceived().contains(kPassword.toUtf8()));
}

TEST(NetMail, RefusedAuthenticationFailsWithoutThePassword) {
  MailServers servers({.popPassword = kPassword, .smtpPassword = "other"});
  const MailResult r = sendMail(smtp(servers), sample());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.toStdString(), "ユーザー名またはパスワードが違います。");  // not libcurl's English
  EXPECT_FALSE(r.error.contains(kPassword));
  EXPECT_TRUE(servers.messages().empty());
  EXPECT_TRUE(servers.events().contains("smtp-auth-refused"));
}

// A server offering STARTTLS gets an encrypted connection, and only with a
// certificate that passes verification.
TEST(NetMail, StartTls) {
  {
    MailServers servers({.popPassword = kPassword, .smtpPassword = kPassword, .starttls = true});
    EXPECT_TRUE(popLoginCheck(pop(servers)).ok);
    const MailResult r = sendMail(smtp(servers), sample());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(servers.messages().size(), 1u);
    EXPECT_TRUE(servers.messages()[0]["tls"].toBool());
    const QStringList events = servers.events();
    EXPECT_LT(events.indexOf("pop-tls"), events.indexOf("pop-login-ok"));
    EXPECT_LT(events.indexOf("smtp-tls"), events.indexOf("smtp-auth-ok"));
  }
  {
    // The stranger server's certificate does not pass verification, so neither a login nor a
    // message ever reaches it.
    MailServers servers({.popPassword = kPassword, .smtpPassword = kPassword, .stranger = true});
    EXPECT_FALSE(popLoginCheck(pop(servers)).ok);
    EXPECT_FALSE(sendMail(smtp(servers), sample()).ok);
    EXPECT_TRUE(servers.messages().empty());
    EXPECT_FALSE(servers.events().contains("pop-login-ok"));
    EXPECT_FALSE(servers.events().contains("smtp-auth-ok"));
  }
}

TEST(NetMail, HeaderValuesHoldNoLineBreaks) {
  MailMessage m = sample();
  m.subject = QStringLiteral("件名\r\nBcc: evil@x.test");
  m.to = {QStringLiteral("a@x.test\r\nBcc: evil@x.test")};
  const QByteArray wire = mimeMessage(m);
  // The head ends at the first blank line. Splitting on '\n' and trimming each line keeps a
  // trailing '\r' or leading space from hiding a line that starts with "Bcc".
  const QByteArray head = wire.left(wire.indexOf("\r\n\r\n"));
  for (const QByteArray& line : head.split('\n'))
    EXPECT_FALSE(line.trimmed().startsWith("Bcc")) << line.toStdString();
  // Non-ASCII header and body text must travel as base64-encoded UTF-8.
  EXPECT_TRUE(head.contains("Content-Transfer-Encoding: base64"));
  EXPECT_TRUE(head.contains("charset=UTF-8"));
}

// The dealer's name is the sender's name whatever it holds: one mailbox,
// the name as typed, the maker's account as the address.
TEST(NetMail, SenderNameIsOneName) {
  MailServers servers({.popPassword = kPassword, .smtpPassword = kPassword});
  const struct {
    QString name;
    QString from;  // the From header as the receiving side reads it
  } cases[] = {
      {"ミナヅ自動車", "ミナヅ自動車 <order@maker.test>"},
      {"Minazu Motors", "Minazu Motors <order@maker.test>"},
      {"ABC Motors, Inc.", "\"ABC Motors, Inc.\" <order@maker.test>"},
      {"K.K. \"Minazu\" <Tokyo>", "\"K.K. \\\"Minazu\\\" <Tokyo>\" <order@maker.test>"},
  };
  for (const auto& c : cases) {
    MailMessage m = sample();
    m.fromName = c.name;
    ASSERT_TRUE(sendMail(smtp(servers), m).ok) << c.name.toStdString();
  }
  const auto messages = servers.messages();
  ASSERT_EQ(messages.size(), std::size(cases));
  // Messages arrive in the order they were sent, so message i belongs to case i.
  for (size_t i = 0; i < messages.size(); ++i)
    EXPECT_EQ(messages[i]["from"].toString(), cases[i].from) << cases[i].name.toStdString();
}

// A server that never answers one step holds the conversation no longer
// than the server's time limit: not after the message's data (the mail may
// have arrived, so it counts as not sent), nor at the goodbye after a
// finished login check or send.
TEST(NetMail, SilentServerEndsAtTheTimeLimit) {
  const struct {
    const char* stall;
    bool ok;
  } cases[] = {{"pop-quit", true}, {"smtp-data", false}, {"smtp-quit", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stall);
    MailServers servers({.popPassword = kPassword, .smtpPassword = kPassword, .stall = c.stall});
    const bool isPop = QString(c.stall).startsWith("pop");
    MailServer server = isPop ? pop(servers) : smtp(servers);
    // With a 2-second limit, a 10,000 ms bound catches a hang while leaving room for slow
    // machines.
    server.timeoutSeconds = 2;
    QElapsedTimer took;
    took.start();
    const MailResult r = isPop ? popLoginCheck(server) : sendMail(server, sample());
    EXPECT_LT(took.elapsed(), 10000);
    EXPECT_EQ(r.ok, c.ok) << r.error.toStdString();
  }
}
