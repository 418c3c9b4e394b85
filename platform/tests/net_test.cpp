#include <gtest/gtest.h>

#include "platform/net.h"
#include "platform/tests/net_server.h"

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

  const struct {
    const char* path;
    bool ok;
    long status;
    QByteArray body;
  } cases[] = {
      {"/ok.txt", true, 200, "*25111001\r\n"},
      {"/empty.txt", true, 204, ""},
      {"/moved.txt", true, 200, "*25111001\r\n"},
      {"/missing.txt", false, 404, ""},
      {"/broken.txt", false, 500, ""},
      {"/dropped.txt", false, 0, ""},
      {"/loop.txt", false, 302, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const FetchResult r = fetch(server.url(c.path));
    EXPECT_EQ(r.ok, c.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.error.isEmpty(), c.ok);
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
  const FetchResult refused = fetch(QStringLiteral("http://127.0.0.1:%1/x").arg(port));
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.status, 0);
}

TEST(Net, OnlyWebAddressesAreFetched) {
  for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "/etc/passwd", "", "http://", "gopher://h/"}) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(isWebAddress(address));
    const FetchResult r = fetch(address);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.isEmpty());
  }
  EXPECT_TRUE(isWebAddress("http://example.org/zolka5/"));
  EXPECT_TRUE(isWebAddress("HTTPS://example.org/a.txt"));
}

TEST(Net, RedirectToAnotherSchemeIsRefused) {
  net_server::Server server;
  server.redirect("/to-file", "file:///etc/hostname");
  const FetchResult r = fetch(server.url("/to-file"));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.body.isEmpty());
}
