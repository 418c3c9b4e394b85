/*
 * Tests the order mail from three sides: RcptList turning To, Cc and Bcc lists into one
 * tab-separated recipient list, orderMailBody building the body from an OrderForm and stored
 * settings, and Mail_SendP logging in by POP before SMTP and then sending. The fixture stores the
 * sender's company data in the database and the mail account in the registry. Each sending test
 * makes its own MailServers and calls pointAt to aim the order servers at their ports. Message
 * boxes are recorded by msgBoxes, and the clipboard starts as "before" so a test can see whether a
 * send wrote to it.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>

#include "common/ini.h"
#include "common/tests/frame_fixture.h"
#include "services/ordermail.h"
#include "services/tests/services_fixture.h"
#include "testsupport/mailservers.h"

using namespace services;
using namespace services_fixture;
using common::regSave;
using testsupport::MailServers;
using testsupport::msgBoxes;

namespace {

const QString kAccount = "order@maker.test";
// The password holds a space, both kinds of quote and a non-ASCII character. The checks that it
// never reaches the clipboard or the servers' received bytes therefore cover a value that needs
// quoting.
const QString kPassword = "Tqv 5'2\"Wn日";

class OrderMailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installed(server);
    ASSERT_TRUE(openMainDatabase());
    // The company name with CR LF inside is what SentOrder later expects to come out joined on a
    // single From line.
    for (const auto& [key, value] : {std::pair<QString, QString>{"MyCompany_MyName", "ミナヅ自動車"},
                                     {"MyCompany_Kyoten", "本店"},
                                     {"MyCompany_MyTel", "03-1234-5678"},
                                     {"System_HanNo", "H-7"},
                                     {"Tuumon_UserCompany", "ミナヅ自動車\r\n販売部"}})
      ASSERT_TRUE(common::DBAddF(*common::iniKeyNamed(key), value));
    regSave(common::RegKey::RegOwner, "山田");
    regSave(common::RegKey::ProductName, "Debian");
    regSave(common::RegKey::OrderMailAccount, kAccount);
    regSave(common::RegKey::OrderMailTo, "juchu@maker.test");
    regSave(common::RegKey::OrderMailPassword, kPassword);
    // "before" still there means nothing was written; an empty clipboard is what a successful send
    // leaves.
    QGuiApplication::clipboard()->setText("before");
  }
  void TearDown() override { common::resetDbModule(); }

  // SetUp sets no server addresses, so each mail test calls this after building its servers; both
  // protocols go to the loopback address.
  void pointAt(const MailServers& s) {
    regSave(common::RegKey::OrderPopServer, "127.0.0.1");
    regSave(common::RegKey::OrderPopPort, QString::number(s.popPort()));
    regSave(common::RegKey::OrderSmtpServer, "127.0.0.1");
    regSave(common::RegKey::OrderSmtpPort, QString::number(s.smtpPort()));
  }

  OrderForm form() const {
    OrderForm f;
    f.books = "３冊";
    f.orderDate = "2026/12/13";
    f.postalCode = "123-4567";
    f.prefecture = "東京都";
    f.yearsInBusiness = "１年未満";
    f.address = "千代田区１＝２　３";
    f.company = "ミナヅ自動車";
    f.telephone = "03-1234-5678";
    f.fax = "03-1234-5679";
    f.staff = "山田";
    f.staffKana = "ヤマダ";
    f.mailAddress = "yamada@example.jp";
    f.remarks = "特になし";
    return f;
  }

  QString clipboard() const { return QGuiApplication::clipboard()->text(); }

  net_server::Server server;  // the maker's web folder, for the registry
  frametest::EndRecorder ends;
};

}  // namespace

// Semicolons split addresses, full-width characters read as half-width, and blank or space-only
// entries (full-width spaces too) are dropped. Cc and Bcc addresses follow a "cc" or "bcc" word.
// An empty To gives an empty list even when Cc and Bcc are set.
TEST(RcptList, Table) {
  const struct {
    QString to, cc, bcc, expected;
  } cases[] = {
      {"a@x;b@y", "", "", "a@x\tb@y"},
      {"a@x", "c@z", "", "a@x\tcc\tc@z"},
      {"a@x", "", "d@w", "a@x\tbcc\td@w"},
      {"a@x", "c@z;e@v", "d@w", "a@x\tcc\tc@z\te@v\tbcc\td@w"},
      {"ａ＠ｘ；ｂ＠ｙ", "", "", "a@x\tb@y"},
      {" a@x ;; ;　b@y　", "", "", "a@x\tb@y"},
      {"", "c@z", "d@w", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RcptList(c.to, c.cc, c.bcc), c.expected) << c.to.toStdString();
}

TEST_F(OrderMailTest, BodyLines) {
  // The stored counter 123 comes out zero-padded to six digits, "000123", in the body's 25th line.
  ASSERT_TRUE(common::DBAddF(common::IniKey::System_DenNo, "123"));
  OrderForm f = form();
  f.amount = "2,400";
  f.shipping = "900";
  f.cashOnDelivery = "330";
  f.total = "3,630";
  const QStringList lines = orderMailBody(f).split("\r\n");
  // Splitting on CR LF gives one more piece than there are lines, the last one empty, because
  // every line, the last included, ends in CR LF.
  ASSERT_EQ(lines.size(), 29);  // 28 lines, each ended by CR LF
  EXPECT_TRUE(lines.last().isEmpty());
  const QStringList expected = {
      "ドルカリオVer5　専用注文書　発注依頼", "", "ミナヅ自動車　本店　03-1234-5678　山田", "Debian　5.3　251110　25111001",
      "", "　Tuumon_UserSuu　＝　３冊", "", "　注文書　＝　2,400", "　送料　＝　900", "　代引き　＝　330",
      "　合計　＝　3,630", "", "　Tuumon_UserDate　＝　2026/12/13", "　Tuumon_UserMail　＝　123-4567",
      "　Tuumon_UserkEN　＝　東京都", "　Tuumon_UserNen　＝　１年未満", "　Tuumon_UserAddres　＝　千代田区１＝２　３",
      "　Tuumon_UserCompany　＝　ミナヅ自動車", "　Tuumon_UserTel　＝　03-1234-5678",
      "　Tuumon_UserFax　＝　03-1234-5679", "　Tuumon_UserStaff　＝　山田", "　Tuumon_UserStaffKana　＝　ヤマダ",
      "　Tuumon_UserEMail　＝　yamada@example.jp", "　Tuumon_UserMemo　＝　特になし", "　System_DenNo　＝　000123", "",
      "　System_HanNo　＝　H-7", ""};
  EXPECT_EQ(lines.mid(0, 28), expected);

  // Without a price and without a counter.
  const QStringList bare = orderMailBody(form()).split("\r\n");
  // A form with no amounts keeps the four price labels with nothing after the "＝".
  EXPECT_EQ(bare.mid(7, 4), (QStringList{"　注文書　＝　", "　送料　＝　", "　代引き　＝　", "　合計　＝　"}));
  ASSERT_TRUE(common::DBWritF(common::IniKey::System_DenNo, ""));
  // An emptied counter gives an empty value rather than a padded "000000".
  EXPECT_EQ(orderMailBody(form()).split("\r\n")[24], "　System_DenNo　＝　");
}

// A refused POP login ends the send before any SMTP connection and leaves the clipboard as it was.
TEST_F(OrderMailTest, RefusedPopLoginSendsNothing) {
  MailServers servers({.user = kAccount, .popPassword = "other", .smtpPassword = kPassword});
  pointAt(servers);
  msgBoxes().reset();
  EXPECT_FALSE(Mail_SendP(kOrderMailSubject, orderMailBody(form())));
  EXPECT_EQ(msgBoxes().texts(), QStringList{"POP before SMTP に失敗しました"});
  EXPECT_EQ(msgBoxes().calls()[0].title, "認証失敗");
  EXPECT_FALSE(servers.events().contains("smtp-connect"));
  EXPECT_EQ(clipboard(), "before");
}

// A refused SMTP login leaves failure text on the clipboard, and that text must not include the
// password.
TEST_F(OrderMailTest, RefusedSmtpLoginLeavesTheFailureOnTheClipboard) {
  MailServers servers({.user = kAccount, .popPassword = kPassword, .smtpPassword = "other"});
  pointAt(servers);
  msgBoxes().reset();
  EXPECT_FALSE(Mail_SendP(kOrderMailSubject, orderMailBody(form())));
  EXPECT_EQ(msgBoxes().texts(), QStringList{"メール送信に失敗しました。"});
  EXPECT_EQ(msgBoxes().calls()[0].title, "メール送信エラー");
  EXPECT_FALSE(clipboard().isEmpty());
  EXPECT_FALSE(clipboard().contains(kPassword));
  EXPECT_TRUE(servers.messages().empty());
}

TEST_F(OrderMailTest, SentOrder) {
  for (const bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "STARTTLS" : "plain");
    MailServers servers({.user = kAccount, .popPassword = kPassword, .smtpPassword = kPassword, .starttls = tls});
    pointAt(servers);
    msgBoxes().reset();
    const QString body = orderMailBody(form());
    EXPECT_TRUE(Mail_SendP(kOrderMailSubject, body));
    EXPECT_EQ(msgBoxes().texts(),
              QStringList{"送信しました。　◆注文確認は、２～３日後、メールにて連絡させていただきます。"});
    EXPECT_EQ(msgBoxes().calls()[0].title, "注文書発注");
    EXPECT_EQ(clipboard(), "");
    const QStringList events = servers.events();
    // POP before SMTP: the POP login must succeed before the SMTP connection opens.
    EXPECT_LT(events.indexOf("pop-login-ok"), events.indexOf("smtp-connect"));
    const auto messages = servers.messages();
    ASSERT_EQ(messages.size(), 1u);
    const QJsonObject m = messages[0];
    EXPECT_EQ(m["subject"].toString(), kOrderMailSubject);
    EXPECT_EQ(m["body"].toString(), body);
    EXPECT_EQ(m["to"].toString(), "juchu@maker.test");
    // The only recipient is the configured To address; no Cc is added.
    EXPECT_TRUE(m["cc"].isNull());
    EXPECT_EQ(m["rcpt_tos"].toArray().size(), 1);
    EXPECT_EQ(m["tls"].toBool(), tls);
    // The company name with its line break is one From line.
    int fromLines = 0;
    for (const QJsonValue& line : m["header_lines"].toArray())
      if (line.toString().startsWith("From:")) ++fromLines;
    EXPECT_EQ(fromLines, 1);
    EXPECT_TRUE(m["from"].toString().contains("ミナヅ自動車販売部")) << m["from"].toString().toStdString();
    EXPECT_TRUE(m["from"].toString().contains("<order@maker.test>"));
    EXPECT_FALSE(servers.everythingReceived().contains(kPassword.toUtf8()));
  }
}

// With an SMTP certificate nobody trusts, the POP login still succeeds but SMTP authentication
// never happens and no message arrives.
TEST_F(OrderMailTest, UntrustedCertificateFailsTheSend) {
  MailServers servers(
      {.user = kAccount, .popPassword = kPassword, .smtpPassword = kPassword, .strangerSmtp = true});
  pointAt(servers);
  msgBoxes().reset();
  EXPECT_FALSE(Mail_SendP(kOrderMailSubject, orderMailBody(form())));
  EXPECT_EQ(msgBoxes().texts(), QStringList{"メール送信に失敗しました。"});
  EXPECT_TRUE(servers.events().contains("pop-login-ok"));
  EXPECT_FALSE(servers.events().contains("smtp-auth-ok"));
  EXPECT_TRUE(servers.messages().empty());
}
