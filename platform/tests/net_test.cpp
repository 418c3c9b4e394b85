#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/filehash.h"
#include "platform/net.h"
#include "platform/tests/net_server.h"
#include "testsupport/testcerts.h"
#include "testsupport/testsupport.h"

using namespace platform::net;

TEST(Net, OnlyTwoHundredsAreData) {
  net_server::Server server;
  server.answer("/ok.txt", 200, "*25111001\r\n");
  server.answer("/empty.txt", 204, "");
  server.answer("/missing.txt", 404, "<html>no such page</html>");
  server.answer("/broken.txt", 500, "<html>server error</html>");
  server.drop("/dropped.txt");
  server.redirect("/moved.txt", "/ok.txt");
  server.redirect("/loop.txt", "/loop.txt");

  // Why a fetch failed is told in Japanese, never in libcurl's English
  // ("The requested URL returned error: 404"); nullptr: whichever reason
  // the dropped connection gives.
  const struct {
    const char* path;
    bool ok;
    long status;
    QByteArray body;
    const char* error;
  } cases[] = {
      {"/ok.txt", true, 200, "*25111001\r\n", ""},
      {"/empty.txt", true, 204, "", ""},
      {"/moved.txt", true, 200, "*25111001\r\n", ""},
      {"/missing.txt", false, 404, "", "サーバーがエラーを返しました。"},
      {"/broken.txt", false, 500, "", "サーバーがエラーを返しました。"},
      {"/dropped.txt", false, 0, "", nullptr},
      {"/loop.txt", false, 302, "", "転送先が多すぎます。"},
  };
  static const QRegularExpression latin("[A-Za-z]");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const FetchResult r = fetch(server.url(c.path));
    EXPECT_EQ(r.ok, c.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.error.isEmpty(), c.ok);
    if (c.error) {
      EXPECT_EQ(r.error.toStdString(), c.error);
    }
    EXPECT_FALSE(r.error.contains(latin)) << r.error.toStdString();
  }
}

TEST(Net, NothingListeningOrTooLongFails) {
  QByteArray big(4096, 'x');
  net_server::Server server;
  server.answer("/big", 200, big);
  FetchOptions small;
  small.maxBytes = 1000;
  const FetchResult tooLong = fetch(server.url("/big"), small);
  EXPECT_FALSE(tooLong.ok);
  EXPECT_TRUE(tooLong.body.isEmpty());

  // A port that nobody listens on: bind one, note it, let it go.
  quint16 port;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  const FetchResult refused = fetch(QStringLiteral("https://127.0.0.1:%1/x").arg(port));
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.status, 0);
}

TEST(Net, OnlyHttpsAddressesAreFetched) {
  net_server::Server plain(net_server::Security::Plain);
  plain.answer("/a.txt", 200, "data");
  const QString plainAddress = plain.url("/a.txt");
  for (const QString& address : {QString("file:///etc/passwd"), QString("ftp://127.0.0.1/x"), QString("/etc/passwd"),
                                 QString(), QString("https://"), QString("gopher://h/"),
                                 QString("http://example.org/zolka5/"), plainAddress}) {
    SCOPED_TRACE(address.toStdString());
    EXPECT_FALSE(isWebAddress(address));
    const FetchResult r = fetch(address);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.isEmpty());
  }
  EXPECT_EQ(plain.requests(), 0);  // not even asked
  EXPECT_TRUE(isWebAddress("HTTPS://example.org/a.txt"));
}

TEST(Net, RedirectToAnotherSchemeIsRefused) {
  net_server::Server plain(net_server::Security::Plain);
  plain.answer("/a.txt", 200, "data");
  net_server::Server server;
  server.redirect("/to-file", "file:///etc/hostname");
  server.redirect("/to-http", plain.url("/a.txt"));
  for (const char* path : {"/to-file", "/to-http"}) {
    const FetchResult r = fetch(server.url(path));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.isEmpty());
  }
  EXPECT_EQ(plain.requests(), 0);
}

// The certificate is verified: only the system's authorities and the one
// the environment names are trusted, and a named file without a
// certificate trusts nothing more.
TEST(Net, CertificateIsVerified) {
  net_server::Server trusted;
  trusted.answer("/a.txt", 200, "data");
  net_server::Server stranger(net_server::Security::Stranger);
  stranger.answer("/a.txt", 200, "data");

  EXPECT_TRUE(fetch(trusted.url("/a.txt")).ok);
  EXPECT_FALSE(fetch(stranger.url("/a.txt")).ok);
  // By name, the server is 127.0.0.1 and localhost only.
  EXPECT_TRUE(fetch(trusted.url("/a.txt").replace("127.0.0.1", "localhost")).ok);

  qunsetenv(kExtraCaVariable);
  EXPECT_FALSE(fetch(trusted.url("/a.txt")).ok);
  qputenv(kExtraCaVariable, QFile::encodeName(testsupport::testFolder() + "/no-such.pem"));
  EXPECT_FALSE(fetch(trusted.url("/a.txt")).ok);
  testcerts::files();  // trusted again
  EXPECT_TRUE(fetch(trusted.url("/a.txt")).ok);
}

TEST(Net, PublishedSha256) {
  const QByteArray h(64, 'a');
  const struct {
    QByteArray text;
    QString hash;
  } cases[] = {
      {h, QString(h)},
      {h + "\n", QString(h)},
      {h + "  tool\n", QString(h)},
      {h + " *tool\r\n", QString(h)},
      {QByteArray(64, 'A') + "\n", QString(h)},
      {h.left(63) + "\n", ""},
      {h + "b\n", ""},
      {QByteArray(63, 'a') + "g", ""},
      {h + "\n" + h + "\n", ""},
      {"", ""},
      {"<html>not found</html>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(publishedSha256(c.text), c.hash);
  }
}

namespace {

QStringList entriesOf(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// A download lands whole and checked, or not at all; what the target held
// before stays until a checked file replaces it.
TEST(Net, VerifiedDownload) {
  const QByteArray good(5000, 'g');
  net_server::Server server;
  server.publish("/good.bin", good);
  server.publish("/short.bin", QByteArray(4999, 's'));
  server.answer("/nohash.bin", 200, good);
  server.answer("/wronghash.bin", 200, good);
  server.answer("/wronghash.bin.sha256", 200, platform::sha256OfBytes("other").toUtf8() + "  wronghash.bin\n");
  server.answer("/badhash.bin", 200, good);
  server.answer("/badhash.bin.sha256", 200, "<html>hello</html>");
  server.answer("/missing.bin", 404, "gone");
  server.drop("/dropped.bin");

  const struct {
    const char* path;
    DownloadOutcome outcome;
    const char* errorStart = nullptr;  // the message's first line, then its reason
  } cases[] = {
      {"/good.bin", DownloadOutcome::Done},
      {"/short.bin", DownloadOutcome::TooShort},
      {"/nohash.bin", DownloadOutcome::Unverified, "SHA-256 を取得できません。\n"},
      {"/wronghash.bin", DownloadOutcome::Unverified},
      {"/badhash.bin", DownloadOutcome::Unverified},
      {"/missing.bin", DownloadOutcome::FetchFailed},
      {"/dropped.bin", DownloadOutcome::FetchFailed},
  };
  const QString folder = testsupport::testFolder() + "/into";
  QDir().mkpath(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const QString target = folder + "/file.bin";
    QFile::remove(target);
    {
      QFile before(target);
      ASSERT_TRUE(before.open(QIODevice::WriteOnly));
      before.write("before");
    }
    DownloadOptions options;
    options.minBytes = 5000;
    const DownloadResult r = downloadVerified(server.url(c.path), target, options);
    EXPECT_EQ(r.outcome, c.outcome) << r.error.toStdString();
    if (c.errorStart) {
      EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(c.errorStart))) << r.error.toStdString();
      EXPECT_GT(r.error.size(), QString::fromUtf8(c.errorStart).size()) << "no reason told";
    }
    EXPECT_EQ(contentOf(target), c.outcome == DownloadOutcome::Done ? good : QByteArray("before"));
    EXPECT_EQ(entriesOf(folder), QStringList{"file.bin"});  // no private folder left
    EXPECT_EQ(r.sha256, c.outcome == DownloadOutcome::Done ? platform::sha256OfBytes(good) : QString());
  }
}

TEST(Net, DownloadedProgramIsForItsOwnerOnly) {
  net_server::Server server;
  server.publish("/tool", "#!/bin/sh\n");
  const QString target = testsupport::testFolder() + "/tool";
  DownloadOptions options;
  options.executable = true;
  ASSERT_TRUE(downloadVerified(server.url("/tool"), target, options).ok());
  EXPECT_EQ(QFileInfo(target).permissions(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                QFile::ExeUser);
  // Into a folder that does not exist: nothing is made.
  EXPECT_EQ(downloadVerified(server.url("/tool"), testsupport::testFolder() + "/none/tool").outcome,
            DownloadOutcome::WriteFailed);
  EXPECT_FALSE(QFileInfo::exists(testsupport::testFolder() + "/none"));
  // A file that cannot be made is told in the system's words, with its path.
  const QString tooLong = testsupport::testFolder() + "/" + QString(256, 't');
  EXPECT_EQ(downloadVerified(server.url("/tool"), tooLong).error.toStdString(),
            ("ファイル名が長すぎます。\n" + tooLong).toStdString());
}

// A server that keeps the line open while sending next to nothing, or
// sending without end, does not hold the download (and the window waiting
// for it) for ever: a crawl is broken after the stall time, and any
// download ends at its time limit. Nothing is left behind either way.
TEST(Net, SlowDownloadEnds) {
  net_server::Server server;
  // 100 bytes a second: a live connection, but no working line.
  server.trickle("/crawl.bin", {.declared = 1 << 20, .chunk = 10, .everyMs = 100, .forMs = 12000});
  // 40 kilobytes a second, fast enough, but the 10 MB declared never end.
  server.trickle("/endless.bin", {.declared = 10 << 20, .chunk = 4096, .everyMs = 100, .forMs = 12000});
  const struct {
    const char* path;
    int stallSeconds;
    int timeoutSeconds;
  } cases[] = {
      {"/crawl.bin", 2, 60},
      {"/endless.bin", 60, 2},
  };
  const QString folder = testsupport::testFolder() + "/slow";
  QDir().mkpath(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    DownloadOptions options;
    options.stallSeconds = c.stallSeconds;
    options.timeoutSeconds = c.timeoutSeconds;
    QElapsedTimer took;
    took.start();
    const DownloadResult r = downloadVerified(server.url(c.path), folder + "/file.bin", options);
    EXPECT_LT(took.elapsed(), 8000);
    EXPECT_EQ(r.outcome, DownloadOutcome::FetchFailed);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(entriesOf(folder).isEmpty()) << entriesOf(folder).join(' ').toStdString();
  }
}

// While a slow transfer runs, the program's pending events (a window's
// repaint, here a timer) are still handled; the user's input is not.
TEST(Net, EventsAreHandledDuringTransfer) {
  net_server::Server server;
  server.trickle("/slow.txt", {.declared = 10, .chunk = 1, .everyMs = 100, .forMs = 5000});
  bool fired = false;
  QTimer::singleShot(50, [&] { fired = true; });
  const FetchResult r = fetch(server.url("/slow.txt"));
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.body, QByteArray(10, 't'));
  EXPECT_TRUE(fired);
}

// A download killed half-way leaves its private folder with the partial
// file; the next download into the same folder removes it. A folder that a
// running download holds, and anything else in the folder, stay.
TEST(Net, AbandonedDownloadsAreRemoved) {
  net_server::Server server;
  server.publish("/good.bin", QByteArray(5000, 'g'));
  const QString folder = testsupport::testFolder() + "/into";
  for (const char* sub : {"/.download-Ab12Cd", "/.download-Held01", "/.download-notours", "/mine",
                          "/.download-Xy34Zw", "/.download-Kept99"}) {
    ASSERT_TRUE(QDir().mkpath(folder + sub));
    QFile partial(folder + sub + "/good.bin");
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write("part");
  }
  // Folders under a download's name holding more than a partial file are
  // someone's own: a second file, or a folder.
  QFile second(folder + "/.download-Xy34Zw/letter.txt");
  ASSERT_TRUE(second.open(QIODevice::WriteOnly));
  ASSERT_TRUE(QDir().mkpath(folder + "/.download-Kept99/photos"));
  const int held = ::open(QFile::encodeName(folder + "/.download-Held01").constData(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_TRUE(downloadVerified(server.url("/good.bin"), folder + "/good.bin").ok());
  ::close(held);
  EXPECT_EQ(entriesOf(folder), (QStringList{".download-Held01", ".download-Kept99", ".download-notours",
                                             ".download-Xy34Zw", "good.bin", "mine"}));
  EXPECT_EQ(entriesOf(folder + "/.download-Xy34Zw"), (QStringList{"good.bin", "letter.txt"}));
  EXPECT_EQ(entriesOf(folder + "/mine"), QStringList{"good.bin"});
}
