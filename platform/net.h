#pragma once
// Talking to the maker's servers, over libcurl.
//
// Web: only HTTPS, with the server's certificate verified; any other scheme
// fails without a connection. Only an answer with a 2xx status is data: an
// error page, a refused or dropped connection, a timeout or a broken transfer
// is a failure, and its body is never handed on.
//
//   const net::FetchResult r = net::fetch("https://example.org/file.txt");
//   if (r.ok) use(r.body);
//
// Mail: a POP3 login check and SMTP submission with authentication, both
// with STARTTLS whenever the server offers it (certificate verified).
//
// Trust: the system's certificate authorities, and besides them the PEM
// certificates of the file that $DOLKA_EXTRA_CA_FILE names, if any (the
// tests' own authority). Verification is never switched off.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::net {

inline constexpr char kExtraCaVariable[] = "DOLKA_EXTRA_CA_FILE";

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

// True for an absolute https address with a host.
bool isWebAddress(const QString& address);

// Fetches `address` into memory, following up to five redirects that stay
// on https.
FetchResult fetch(const QString& address, const FetchOptions& options = {});

// A verified download: the file at `address` and, from the same folder,
// `<name>.sha256` (one line: 64 hexadecimal digits, optionally followed by a
// blank and the file name, as sha256sum writes it). The file is written
// under a temporary name in a private folder beside `target` and renamed
// into place only when it is at least `minBytes` long and its SHA-256 is
// the published one; otherwise nothing is left behind and whatever `target`
// held stays. Private folders that earlier downloads, killed half-way, left
// beside `target` are removed first, unless a running download holds them.
struct DownloadOptions {
  qint64 minBytes = 0;
  qint64 maxBytes = qint64(4) << 30;
  bool executable = false;       // the file lands readable, writable and executable by its owner only
  int connectTimeoutSeconds = 10;
  // A transfer slower than stallBytesPerSecond for stallSeconds is broken (a
  // slow but working line moves several kilobytes a second), and so is one
  // that has not ended after timeoutSeconds.
  int stallSeconds = 60;
  int stallBytesPerSecond = 1024;
  int timeoutSeconds = 30 * 60;
};

enum class DownloadOutcome {
  Done,
  FetchFailed,   // no answer, an answer other than 2xx, a broken transfer, not https
  TooShort,      // fewer than minBytes
  Unverified,    // the .sha256 is missing, malformed or names another hash
  WriteFailed,   // the file could not be written or renamed into place
};

struct DownloadResult {
  DownloadOutcome outcome = DownloadOutcome::FetchFailed;
  QString sha256;   // of the file in place, when Done
  QString error;
  bool ok() const { return outcome == DownloadOutcome::Done; }
};

DownloadResult downloadVerified(const QString& address, const QString& target,
                                const DownloadOptions& options = {});

// The hash of a .sha256 text; empty when the text is not one such line.
QString publishedSha256(const QByteArray& text);

// Mail. Hosts, ports, account and password always come from the caller.
struct MailServer {
  QString host;
  int port = 0;
  QString user;
  QString password;
  int timeoutSeconds = 30;
};

struct MailResult {
  bool ok = false;
  QString error;  // why it failed; never holds the password
};

// Logs in by POP3 and asks for the mailbox status (STAT); nothing is fetched.
MailResult popLoginCheck(const MailServer& server);

struct MailMessage {
  QString fromName;
  QString fromAddress;
  QStringList to;
  QStringList cc;
  QStringList bcc;   // receive the mail but appear in no header
  QString subject;
  QString body;      // lines ended by CR LF
};

// The message as it goes on the wire: UTF-8 body in base64, subject and
// sender's name as RFC 2047 encoded words, CR and LF removed from every
// header value.
QByteArray mimeMessage(const MailMessage& message);

// Submits `message` to the SMTP server, authenticating with the server's
// user and password.
MailResult sendMail(const MailServer& server, const MailMessage& message);

}  // namespace platform::net
