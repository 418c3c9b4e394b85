#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

#include "common/ini.h"
#include "common/tests/frame_fixture.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "services/formrequest.h"
#include "services/formrequestwindow.h"
#include "services/tests/services_fixture.h"
#include "testsupport/heldwritelock.h"
#include "testsupport/mailservers.h"
#include "testsupport/testsupport.h"

using namespace services;
using namespace services_fixture;
using common::regSave;
using testsupport::msgBoxes;
namespace mb = platform::mb;
using State = FormRequest::PriceState;

namespace {

const QString kNeedHyphen = "－を加えて、１２文字以上で入力してください。";

// A price table as an SQLite file: 東京都 with qty 800, bands at 3 and 6.
QByteArray priceTable() {
  const QString path = testsupport::testFolder() + "/made.mdb";
  QFile::remove(path);
  QFile(path).open(QIODevice::WriteOnly);  // an empty file is an empty SQLite database
  {
    auto db = platform::Database::open(path);
    db.execute("CREATE TABLE price (ken TEXT, qty INTEGER, Branch1 INTEGER, Branch3 INTEGER, delivery1 INTEGER, "
               "delivery2 INTEGER, delivery3 INTEGER, Return1 INTEGER, Return2 INTEGER, Return3 INTEGER)");
    db.execute("INSERT INTO price VALUES ('東京都', 800, 3, 6, 900, 1200, 1500, 330, 440, 550)");
    db.execute("INSERT INTO price VALUES ('東京都', 1, 1, 1, 1, 1, 1, 1, 1, 1)");  // only the first row counts
  }
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

class FormRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installed(server);
    ASSERT_TRUE(openMainDatabase());
    QDir().mkpath(dataFolder() + "/tmp");
    platform::setFixedNow(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
  }
  void TearDown() override {
    common::resetDbModule();
    platform::setFixedNow(QDateTime());
  }

  // The window started from the menu, shown and active, its price list
  // naming a table the server does not have.
  std::unique_ptr<FormRequestWindow> shownWindowWithoutPriceTable() {
    server.answer(kFiles + "price.txt", 200, "PR25110\r\n");
    frametest::startedByMenu("formrequest");
    auto w = FormRequestWindow::create();
    if (!w->load()) return nullptr;
    w->show();
    w->form().activateWindow();
    if (!QTest::qWaitForWindowActive(&w->form())) return nullptr;
    return w;
  }

  void publishPrices(const QByteArray& list = "PR2511\r\n") {
    server.answer(kFiles + "price.txt", 200, list);
    server.answer(kFiles + "PR2511.mdb", 200, priceTable());
  }

  // A model with every field filled so that the order passes its checks.
  void fill(FormRequest& m) {
    m.User_DisP();
    for (const auto& [box, value] : {std::pair<QString, QString>{"Text1", "123-4567"},
                                     {"Combo1", "東京都"}, {"Combo2", "１年未満"}, {"Text2", "千代田区1-1"},
                                     {"Text3", "ミナヅ自動車"}, {"Text4", "03-1234-5678"}, {"Text5", "03-1234-5679"},
                                     {"Text6", "山田"}, {"Text7", "ヤマダ"}, {"Text8", "yamada@example.jp"},
                                     {"Combo3", "３冊"}})
      m.setText(box, value);
  }

  // The test's own POP and SMTP servers, the order mail sent to them.
  static std::unique_ptr<testsupport::MailServers> orderMailServers() {
    const QString password = "Tqv52Wn";
    auto servers = std::make_unique<testsupport::MailServers>(
        testsupport::MailServers::Setup{.user = "order@maker.test", .popPassword = password, .smtpPassword = password});
    for (const auto& [key, value] : {std::pair<QString, QString>{"OrderPopServer", "127.0.0.1"},
                                     {"OrderPopPort", QString::number(servers->popPort())},
                                     {"OrderSmtpServer", "127.0.0.1"},
                                     {"OrderSmtpPort", QString::number(servers->smtpPort())},
                                     {"OrderMailAccount", "order@maker.test"},
                                     {"OrderMailTo", "juchu@maker.test"},
                                     {"OrderMailPassword", password}})
      testsupport::setRegistry(key, value);
    return servers;
  }

  net_server::Server server;
  frametest::EndRecorder ends;
};

}  // namespace

TEST_F(FormRequestTest, FirstStartShowsEmptyFields) {
  FormRequest m;
  m.start();
  m.User_DisP();
  for (const char* box : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Combo1", "Combo2",
                          "Combo3", "Label18", "Label21"})
    EXPECT_EQ(m.text(box), "") << box;
  EXPECT_EQ(m.text("Text9"), "特になし");
  EXPECT_EQ(m.text("DTPicker1"), "2026/12/13");
}

TEST_F(FormRequestTest, OrderChecks) {
  const struct {
    const char* box;
    QString value;
    QString message;  // empty: passes the checks
    const char* focus;
  } cases[] = {
      {"Text1", "1234567", "　－　を加えてください。", "Text1"},
      {"Text1", "123456", "正しい、郵便番号を入力してください。", "Text1"},
      {"Text1", "123-45678", "正しい、郵便番号を入力してください。", "Text1"},
      {"Combo1", "", "都道府県を入力してください。", "Combo1"},
      {"Combo2", "", "営業年数を入力してください。", "Combo2"},
      {"Text2", "", "塗装府県以外の住所を入力してください。", "Text2"},
      {"Text3", "", "会社名を入力してください。", "Text3"},
      {"Text4", "03-1234-567", kNeedHyphen, "Text4"},
      {"Text5", "", kNeedHyphen, "Text5"},
      {"Text6", "", "担当者名を入力してください。", "Text6"},
      {"Text7", "", "担当者名　カナを入力してください。", "Text7"},
      {"Text8", "", "メールアドレスを入力してください。", "Text8"},
      {"Combo3", "", "注文部数を入力してください。", "Combo3"},
      {"Text1", "123-4567", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.value.toStdString());
    FormRequest m;
    fill(m);
    m.setText(c.box, c.value);
    msgBoxes().reset();
    msgBoxes().queueAnswers({mb::Ok, mb::No});  // a check's box or the first-order notice, then No
    const FormRequest::OrderEnd end = m.order();
    EXPECT_EQ(end.focus, c.focus);
    EXPECT_FALSE(end.close);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(msgBoxes().texts(), QStringList{c.message});
    } else {
      EXPECT_EQ(msgBoxes().texts().last(), "３冊 、注文書を発注しますか？");
    }
  }
  EXPECT_TRUE(common::DBGetF(common::IniKey::Tuumon_UserMail).isEmpty()) << "No stores nothing";
}

TEST_F(FormRequestTest, TelephoneNeedsTwelveCharactersOnEnter) {
  FormRequest m;
  m.setText("Text4", "03-1234-567");
  msgBoxes().reset();
  EXPECT_EQ(m.enterInNumber("Text4"), "");
  EXPECT_EQ(msgBoxes().texts(), QStringList{kNeedHyphen});
  m.setText("Text4", "03-1234-5678");
  EXPECT_EQ(m.enterInNumber("Text4"), "Text5");
  m.setText("Text5", "03-1234-5678");
  EXPECT_EQ(m.enterInNumber("Text5"), "Text6");
}

TEST_F(FormRequestTest, FreeMailWarnsButDoesNotStop) {
  const QString domain = FormRequest::freeMail().domains[0];
  FormRequest m;
  fill(m);
  m.setText("Text8", "yamada@" + domain);
  msgBoxes().reset();
  m.lostFocus("Text8");
  ASSERT_EQ(msgBoxes().texts().size(), 1);
  EXPECT_EQ(msgBoxes().texts()[0], FormRequest::freeMail().company +
                                       "社の「メール送信者ガイドライン」変更に伴い\r\n\r\n@" + domain +
                                       "　のメールアドレスには、送信できない場合があります");
  msgBoxes().reset();
  msgBoxes().queueAnswers({mb::Ok, mb::Ok, mb::No});
  m.order();
  EXPECT_EQ(msgBoxes().texts().size(), 3);  // the warning, the first-order notice, the question
  EXPECT_EQ(msgBoxes().texts().last(), "３冊 、注文書を発注しますか？");
}

TEST_F(FormRequestTest, PriceListStates) {
  net_server::Server plain(net_server::Security::Plain);
  const struct {
    const char* name;
    QByteArray list;
    int status;
    bool tableInDataFolder;
    State state;
  } cases[] = {
      {"table present", "PR2511\r\n", 200, true, State::Price},
      {"table offered", "PR2511\r\n", 200, false, State::Download},
      {"seven characters", "PR25110\r\n", 200, true, State::NoTable},
      {"line after it", "PR2511\r\n\r\n", 200, true, State::NoTable},
      {"going up", "../abc\r\n", 200, true, State::NoTable},
      {"404", "PR2511\r\n", 404, true, State::NoTable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(dataFolder() + "/PR2511.mdb");
    if (c.tableInDataFolder) {
      QFile f(dataFolder() + "/PR2511.mdb");
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(priceTable());
    }
    server.answer(kFiles + "price.txt", c.status, c.list);
    msgBoxes().reset();
    FormRequest m;
    m.start();
    EXPECT_EQ(m.priceState(), c.state);
    EXPECT_EQ(m.priceFrameShown(), c.state == State::Price);
    EXPECT_TRUE(msgBoxes().calls().empty());
  }
  EXPECT_FALSE(QFileInfo::exists(dataFolder() + "/abc.mdb"));
  regSave(common::RegKey::WebOLDUrl, plain.url("/zolka5/"));
  FormRequest m;
  m.start();
  EXPECT_EQ(m.priceState(), State::NoTable);
  EXPECT_EQ(plain.requests(), 0);
}

// A data folder setting that names no folder in full (lost, relative, the
// root) must not have the order form empty "/tmp" or a folder under wherever
// the program was started. Only the relative one is started here: the others
// would name the machine's "/tmp".
TEST_F(FormRequestTest, OnlyADataFolderNamedInFullHasItsScratchFolderEmptied) {
  for (const char* setting : {"", "Data", "/"}) {
    regSave(common::RegKey::AppDatPath, setting);
    EXPECT_TRUE(FormRequest::scratchFolder().isEmpty()) << setting << ": " << FormRequest::scratchFolder().toStdString();
  }

  publishPrices();
  const QString started = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(testsupport::testFolder()));
  QDir().mkpath("Data/tmp");
  QFile kept("Data/tmp/kept.txt");
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.close();
  regSave(common::RegKey::AppDatPath, "Data");
  msgBoxes().reset();
  const int fetched = server.requests();
  FormRequest m;
  m.start();
  QDir::setCurrent(started);
  EXPECT_TRUE(QFileInfo::exists(testsupport::testFolder() + "/Data/tmp/kept.txt"));
  EXPECT_EQ(m.priceState(), State::NoTable);
  EXPECT_EQ(server.requests(), fetched);
  ASSERT_EQ(msgBoxes().calls().size(), 1u);
  EXPECT_EQ(msgBoxes().calls()[0].title, "DBT_MakeP ﾌﾟﾛｼｰｼﾞｬｰ");
}

TEST_F(FormRequestTest, DownloadThenCalculate) {
  publishPrices();
  FormRequest m;
  m.start();
  ASSERT_EQ(m.priceState(), State::Download);
  msgBoxes().reset();
  m.Command2_Click();
  EXPECT_EQ(msgBoxes().texts(), (QStringList{"解凍します。", "ダウンロードが完了しました。"}));
  EXPECT_EQ(m.priceState(), State::Price);
  EXPECT_TRUE(m.priceFrameShown());
  EXPECT_EQ(contentOf(dataFolder() + "/PR2511.mdb"), priceTable());

  fill(m);
  const struct {
    QString books;
    QString amount, shipping, fee, total;
  } cases[] = {
      {"３冊", "2,400", "900", "330", "3,630"},
      {"４冊", "3,200", "1,200", "440", "4,840"},
      {"５冊", "4,000", "1,200", "440", "5,640"},
      {"６冊", "4,800", "1,500", "550", "6,850"},
      {"１０冊", "8,000", "1,500", "550", "10,050"},
  };
  for (const auto& c : cases) {
    m.setText("Combo3", c.books);
    msgBoxes().reset();
    m.Command3_Click();
    EXPECT_TRUE(msgBoxes().calls().empty());
    EXPECT_EQ((QStringList{m.text("Label18"), m.text("Label19"), m.text("Label20"), m.text("Label21")}),
              (QStringList{c.amount, c.shipping, c.fee, c.total}))
        << c.books.toStdString();
  }
  m.setText("Combo3", "3冊");  // a half-width digit typed by hand
  m.Command3_Click();
  EXPECT_EQ(m.text("Label21"), "");
  EXPECT_TRUE(msgBoxes().calls().empty());

  for (const QString prefecture : {"東京", "東京都' OR '1'='1"}) {
    m.setText("Combo1", prefecture);
    m.setText("Combo3", "３冊");
    msgBoxes().reset();
    m.Command3_Click();
    EXPECT_EQ(msgBoxes().texts(), QStringList{"金額が計算出来ません。"});
    EXPECT_TRUE(m.priceFrameShown());
  }
}

// A stored amount no price can be (beyond the exact range of amounts, not a
// number) is a damaged price table: the prices go, as for a Null, rather
// than a charge counted as 0 and left out of the total. A negative amount and
// a text amount are read as the table has them.
// A calculation that gives no price (books typed by hand, a prefecture the
// table lacks, a table that cannot be read) leaves no figure of an earlier
// calculation behind: the screen and the order mail show no price rather
// than the price of another order.
TEST_F(FormRequestTest, APriceNotCalculatedLeavesNoPriceOfAnotherOrder) {
  const struct {
    const char* name;
    std::function<void(FormRequest&)> change;
  } cases[] = {
      {"books typed", [](FormRequest& m) { m.setText("Combo3", "1,500,000円"); }},
      {"prefecture not in the table", [](FormRequest& m) { m.setText("Combo1", "東京"); }},
      {"table unreadable", [](FormRequest&) {
         QFile f(dataFolder() + "/PR2511.mdb");
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write(QByteArray(9000, 'x'));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    publishPrices();
    QFile table(dataFolder() + "/PR2511.mdb");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(priceTable());
    table.close();
    FormRequest m;
    m.start();
    ASSERT_EQ(m.priceState(), State::Price);
    fill(m);
    m.Command3_Click();
    ASSERT_EQ(m.text("Label18"), "2,400");
    c.change(m);
    msgBoxes().reset();
    m.Command3_Click();
    for (const char* label : {"Label18", "Label19", "Label20", "Label21"}) EXPECT_EQ(m.text(label), "") << label;
    const QString body = orderMailBody(m.orderForm());
    for (const char* line : {"　注文書　＝　\r\n", "　送料　＝　\r\n", "　代引き　＝　\r\n", "　合計　＝　\r\n"})
      EXPECT_TRUE(body.contains(QString::fromUtf8(line))) << line;
  }
}

TEST_F(FormRequestTest, AnAmountNoPriceCanBeHidesThePrices) {
  server.answer(kFiles + "price.txt", 200, "PR2511\r\n");
  const struct {
    const char* delivery1;
    QStringList shown;  // empty: the prices are hidden
  } cases[] = {
      {"1e30", {}},
      {"-1e30", {}},
      {"9e999", {}},  // infinity
      {"-900", {"2,400", "-900", "330", "1,830"}},
      {"'1,500円'", {"2,400", "1,500", "330", "4,230"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delivery1);
    const QString path = dataFolder() + "/PR2511.mdb";
    QFile::remove(path);
    {
      auto db = platform::Database::open(path, {.create = true});
      db.execute("CREATE TABLE price (ken TEXT, qty INTEGER, Branch1 INTEGER, Branch3 INTEGER, delivery1 REAL, "
                 "delivery2 INTEGER, delivery3 INTEGER, Return1 INTEGER, Return2 INTEGER, Return3 INTEGER)");
      db.execute(QString("INSERT INTO price VALUES ('東京都', 800, 3, 6, %1, 1200, 1500, 330, 440, 550)")
                     .arg(c.delivery1));
    }
    FormRequest m;
    m.start();
    ASSERT_EQ(m.priceState(), State::Price);
    fill(m);
    m.setText("Combo3", "３冊");
    msgBoxes().reset();
    m.Command3_Click();
    EXPECT_TRUE(msgBoxes().calls().empty());
    EXPECT_EQ(m.priceFrameShown(), !c.shown.isEmpty());
    if (!c.shown.isEmpty()) {
      EXPECT_EQ((QStringList{m.text("Label18"), m.text("Label19"), m.text("Label20"), m.text("Label21")}),
                c.shown);
    } else {
      EXPECT_EQ(m.text("Label21"), "");
    }
  }
}

// A download that brings no readable price table is told, stores nothing
// and leaves the download button for another try: a failed transfer, a
// certificate nobody trusts, a redirect to plain http, and a file that came
// whole but is no price table (an error page served as data, a database cut
// short, one without the table or a column of it).
TEST_F(FormRequestTest, FailedDownloadIsToldAndStoresNothing) {
  net_server::Server stranger(net_server::Security::Stranger);
  net_server::Server plain(net_server::Security::Plain);
  const QByteArray table = priceTable();
  const QByteArray withoutColumn = [] {
    const QString path = testsupport::testFolder() + "/nocolumn.mdb";
    QFile(path).open(QIODevice::WriteOnly);
    {
      auto db = platform::Database::open(path);
      db.execute("CREATE TABLE price (ken TEXT, qty INTEGER, Branch1 INTEGER, Branch3 INTEGER)");
      db.execute("INSERT INTO price VALUES ('東京都', 800, 3, 6)");
    }
    return contentOf(path);
  }();
  const QString fetched = "ダウンロードが失敗しました。";
  const struct {
    const char* name;
    std::function<void()> serve;
    QStringList boxes;
  } cases[] = {
      {"404", [&] { server.answer(kFiles + "PR2511.mdb", 404, "gone"); }, {fetched}},
      {"dropped", [&] { server.drop(kFiles + "PR2511.mdb"); }, {fetched}},
      {"stranger's certificate",
       [&] {
         stranger.answer(kFiles + "PR2511.mdb", 200, table);
         regSave(common::RegKey::WebOLDUrl, stranger.url("/zolka5/"));
       },
       {fetched}},
      {"redirect to http",
       [&] {
         plain.answer(kFiles + "PR2511.mdb", 200, table);
         server.redirect(kFiles + "PR2511.mdb", plain.url(kFiles + "PR2511.mdb"));
       },
       {fetched}},
      {"error page", [&] { server.answer(kFiles + "PR2511.mdb", 200, "<html>メンテナンス中</html>"); },
       {"解凍します。", fetched}},
      {"cut short", [&] { server.answer(kFiles + "PR2511.mdb", 200, table.left(table.size() / 2)); },
       {"解凍します。", fetched}},
      {"no column", [&] { server.answer(kFiles + "PR2511.mdb", 200, withoutColumn); }, {"解凍します。", fetched}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    regSave(common::RegKey::WebOLDUrl, server.url("/zolka5/"));
    server.answer(kFiles + "price.txt", 200, "PR2511\r\n");
    FormRequest m;
    m.start();
    ASSERT_EQ(m.priceState(), State::Download);
    c.serve();
    m.setText("Label21", "3,630");
    msgBoxes().reset();
    m.Command2_Click();
    EXPECT_EQ(msgBoxes().texts(), c.boxes);
    EXPECT_EQ(m.text("Label21"), "");
    EXPECT_FALSE(m.priceFrameShown());
    EXPECT_EQ(m.priceState(), State::Download);
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + "/PR2511.mdb"));
  }
  EXPECT_EQ(plain.requests(), 0);
}

// A whole order: the price box with the total in full-width characters,
// the first-order notice, the thirteen rows stored, the mail sent.
TEST_F(FormRequestTest, CompletedOrderIsStoredAndSent) {
  publishPrices();
  QFile table(dataFolder() + "/PR2511.mdb");
  ASSERT_TRUE(table.open(QIODevice::WriteOnly));
  table.write(priceTable());
  table.close();
  const auto servers = orderMailServers();

  FormRequest m;
  m.start();
  fill(m);
  msgBoxes().reset();
  msgBoxes().queueAnswers({mb::Ok, mb::Ok, mb::Yes, mb::Ok});
  const FormRequest::OrderEnd end = m.order();
  EXPECT_TRUE(end.close);
  EXPECT_EQ(msgBoxes().texts(),
            (QStringList{"お支払い金額は 税込、３，６３０ 円 です。", "初回、注文時は、注文内容の確認をさせていただきます。",
                         "３冊 、注文書を発注しますか？",
                         "送信しました。　◆注文確認は、２～３日後、メールにて連絡させていただきます。"}));
  EXPECT_EQ(common::DBGetF(common::IniKey::Tuumon_UserMail), "123-4567");
  EXPECT_EQ(common::DBGetF(common::IniKey::Tuumon_UserDate), "2026/12/13");
  EXPECT_EQ(common::DBGetF(common::IniKey::Tuumon_UserSuu), "３冊");
  EXPECT_EQ(common::DBGetF(common::IniKey::Tuumon_UserMemo), "特になし");
  ASSERT_EQ(servers->messages().size(), 1u);
  EXPECT_TRUE(servers->messages()[0]["body"].toString().contains("　合計　＝　3,630\r\n"));

  // The next start shows the stored order; the books are not read back.
  FormRequest next;
  next.User_DisP();
  EXPECT_EQ(next.text("Text3"), "ミナヅ自動車");
  EXPECT_EQ(next.text("Combo3"), "");
}

// The orderer's data are stored as one write: under another program's write
// lock the clerk sees one box (not one for each of the thirteen values after
// a wait each), nothing is stored, and the order mail still goes.
TEST_F(FormRequestTest, AnOrderUnderAnotherProgramsLockIsOneBoxAndStillSent) {
  const auto servers = orderMailServers();
  FormRequest m;
  m.start();
  fill(m);
  msgBoxes().reset();
  msgBoxes().queueAnswers({mb::Ok, mb::Yes, mb::Ok, mb::Ok});
  FormRequest::OrderEnd end;
  {
    testsupport::HeldWriteLock holding(dataFolder() + "/dolka5.mdb");
    end = m.order();
  }
  EXPECT_TRUE(end.close);
  const QStringList texts = msgBoxes().texts();
  ASSERT_EQ(texts.size(), 4) << texts.join(" | ").toStdString();
  EXPECT_EQ(texts[1], "３冊 、注文書を発注しますか？");
  EXPECT_TRUE(texts[2].startsWith("3260\r")) << texts[2].toStdString();
  EXPECT_EQ(msgBoxes().calls()[2].title, "申請_Click ﾌﾟﾛｼｰｼﾞｬｰ");
  EXPECT_TRUE(texts[3].startsWith("送信しました。"));
  EXPECT_EQ(common::DBGetF(common::IniKey::Tuumon_UserMail), "");
  EXPECT_EQ(common::DBGetF(common::IniKey::Tuumon_UserCompany), "");
  EXPECT_EQ(servers->messages().size(), 1u);
}

TEST_F(FormRequestTest, WindowWithoutAPriceTableIsCut) {
  server.answer(kFiles + "price.txt", 200, "PR25110\r\n");
  frametest::startedByMenu("formrequest");
  auto w = FormRequestWindow::create();
  ASSERT_TRUE(w->load());
  EXPECT_EQ(w->form().height(), platform::forms::pixels(5685));
  EXPECT_TRUE(w->form().control("Frame4")->isHidden());
  EXPECT_TRUE(w->form().control("Command2")->isHidden());
  EXPECT_TRUE(w->form().control("Command3")->isHidden());
  EXPECT_EQ(ends.ends(), 0);
}

// A list is picked from its drop-down (the focus goes on); a text typed into
// it that matches an item is no pick when the clerk clicks into another box:
// the focus stays where the clerk clicked.
TEST_F(FormRequestTest, OnlyAPickFromTheListMovesTheFocusOn) {
  auto w = shownWindowWithoutPriceTable();
  ASSERT_TRUE(w);
  auto* books = w->form().control<QComboBox>("Combo3");
  auto* company = w->form().control<QLineEdit>("Text3");

  books->setFocus();
  testsupport::enterText(books, testsupport::Entry::Keys, "３冊");
  QTest::mouseClick(company, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), company);
  testsupport::enterText(QApplication::focusWidget(), testsupport::Entry::Keys, "ミナヅ自動車");
  EXPECT_EQ(company->text(), "ミナヅ自動車");
  EXPECT_EQ(w->form().control<QLineEdit>("Text9")->text(), "特になし");

  auto* prefecture = w->form().control<QComboBox>("Combo1");
  prefecture->setFocus();
  prefecture->showPopup();
  QTest::keyClick(prefecture->view(), Qt::Key_Down);
  QTest::keyClick(prefecture->view(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w->form().control("Combo2"));
}

// The shipping boxes take as many bytes of Shift-JIS as the order form's
// fields hold: a full-width character counts two.
TEST_F(FormRequestTest, BoxesTakeTheirLimitInBytes) {
  auto w = shownWindowWithoutPriceTable();
  ASSERT_TRUE(w);
  const struct {
    const char* box;
    QString typed;
    QString kept;
  } cases[] = {
      {"Text1", "１２３－４５６７", "１２３－４"},
      {"Text2", QString(51, QChar(u'あ')), QString(50, QChar(u'あ'))},
      {"Text3", "ミナヅ" + QString(60, QChar(u'ア')), "ミナヅ" + QString(47, QChar(u'ア'))},
      {"Text4", "０３－１２３４－５６７８", "０３－１２３４－５６"},
      {"Text7", "ヤマダ　タロウ" + QString(10, QChar(u'ウ')), "ヤマダ　タロウウウウ"},
      {"Text8", QString(101, QChar(u'a')), QString(100, QChar(u'a'))},
      {"Text6", "山田 太郎'", "山田 太郎'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    auto* box = w->form().control<QLineEdit>(c.box);
    box->setFocus();
    box->clear();
    testsupport::enterText(box, testsupport::Entry::Keys, c.typed);
    EXPECT_EQ(box->text(), c.kept);
  }
}
