#pragma once
// Fetching a web address over HTTP or HTTPS. Only an answer with a 2xx
// status is data: an error page, a refused or dropped connection, a timeout
// or any other scheme is a failed fetch, and its body is never handed on.
//
//   const net::FetchResult r = net::fetch("https://example.org/file.txt");
//   if (r.ok) use(r.body);
#include <QByteArray>
#include <QString>

namespace platform::net {

struct FetchOptions {
  int connectTimeoutSeconds = 10;
  int timeoutSeconds = 30;       // the whole transfer
  qint64 maxBytes = 64 << 20;    // a longer answer is a failure
};

struct FetchResult {
  bool ok = false;
  long status = 0;      // the HTTP status of the last answer; 0 when none came
  QByteArray body;      // empty unless ok
  QString error;        // why it failed, for messages and logs (no credentials)
};

// True for an absolute http or https address with a host.
bool isWebAddress(const QString& address);

// Fetches `address` into memory, following up to five redirects that stay
// on http or https.
FetchResult fetch(const QString& address, const FetchOptions& options = {});

}  // namespace platform::net
