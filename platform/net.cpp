#include "platform/net.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <functional>
#include <mutex>

#include "platform/filehash.h"
#include "platform/ioerror.h"

namespace platform::net {
namespace {

constexpr long kMaxRedirects = 5;

void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class Handle {
 public:
  Handle() : curl_(curl_easy_init()) {}
  ~Handle() {
    if (curl_) curl_easy_cleanup(curl_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  CURL* get() const { return curl_; }

 private:
  CURL* curl_;
};

class StringList {
 public:
  ~StringList() { curl_slist_free_all(list_); }
  void append(const QByteArray& text) { list_ = curl_slist_append(list_, text.constData()); }
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

// Adds the certificates of $DOLKA_EXTRA_CA_FILE to the authorities the
// connection trusts. A variable naming a file without a certificate fails
// the connection rather than silently trusting less than was asked.
CURLcode addExtraAuthorities(CURL*, void* sslContext, void*) {
  const QByteArray file = qgetenv(kExtraCaVariable);
  if (file.isEmpty()) return CURLE_OK;
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  FILE* in = std::fopen(file.constData(), "r");
  if (!in) return CURLE_SSL_CACERT_BADFILE;
  int added = 0;
  while (X509* cert = PEM_read_X509(in, nullptr, nullptr, nullptr)) {
    if (X509_STORE_add_cert(store, cert) == 1) ++added;
    X509_free(cert);
  }
  std::fclose(in);
  return added > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

// While a transfer runs, the program's windows keep painting: pending events
// other than the user's input are handled, at most ten times a second. Keys,
// clicks and the close box wait until the transfer has ended, as before, so
// nothing the user does can start a second transfer inside this one.
int keepWindowsPainted(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  thread_local QElapsedTimer since;
  if (QCoreApplication::instance() && (!since.isValid() || since.elapsed() >= 100)) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    since.start();
  }
  return 0;
}

// What every connection shares: no signals, the trust above, the timeouts,
// windows that keep painting.
void commonOptions(CURL* curl, int connectTimeoutSeconds) {
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, keepWindowsPainted);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, addExtraAuthorities);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(connectTimeoutSeconds));
}

// A failed transfer as the user is told it: libcurl's reasons in the
// system's Japanese words (its own texts are English), a rare one with its
// number.
QString curlError(CURLcode code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return QStringLiteral("接続先のアドレスが正しくありません。");
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("サーバーが見つかりません。");
    case CURLE_COULDNT_CONNECT: return QStringLiteral("サーバーに接続できません。");
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("サーバーから応答がありません。");
    case CURLE_LOGIN_DENIED: return QStringLiteral("ユーザー名またはパスワードが違います。");
    case CURLE_REMOTE_ACCESS_DENIED: return QStringLiteral("サーバーに拒否されました。");
    case CURLE_HTTP_RETURNED_ERROR: return QStringLiteral("サーバーがエラーを返しました。");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: return QStringLiteral("サーバーの証明書を確認できません。");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED: return QStringLiteral("サーバーと暗号化して通信できません。");
    case CURLE_SEND_ERROR: return QStringLiteral("サーバーへ送信できません。");
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return QStringLiteral("サーバーとの通信が途中で切れました。");
    case CURLE_WRITE_ERROR:
    case CURLE_ABORTED_BY_CALLBACK: return QStringLiteral("受信したデータを受け取れません。");
    case CURLE_TOO_MANY_REDIRECTS: return QStringLiteral("転送先が多すぎます。");
    case CURLE_OUT_OF_MEMORY: return QStringLiteral("メモリが不足しています。");
    default: return QStringLiteral("通信でエラーが発生しました。（エラー番号 %1）").arg(int(code));
  }
}

// One https GET; `write` takes the body as it comes and returns false to
// abort the transfer. `error` is empty only after a 2xx answer received whole.
struct WebTransfer {
  long status = 0;
  QString error;
};

struct WebLimits {
  int connectTimeoutSeconds = 10;
  int timeoutSeconds = 0;   // 0: no limit on the whole transfer
  int stallSeconds = 0;     // 0: no stall limit
  int stallBytesPerSecond = 1;
};

using BodyWriter = std::function<bool(const char* data, size_t bytes)>;

size_t writeThrough(char* data, size_t size, size_t count, void* user) {
  const size_t bytes = size * count;
  return (*static_cast<BodyWriter*>(user))(data, bytes) ? bytes : 0;
}

WebTransfer getWeb(const QString& address, const WebLimits& limits, BodyWriter write) {
  WebTransfer result;
  if (!isWebAddress(address)) {
    result.error = QStringLiteral("https のアドレスではありません。");
    return result;
  }
  initialiseOnce();
  Handle handle;
  CURL* curl = handle.get();
  if (!curl) {
    result.error = QStringLiteral("通信の準備ができません。");
    return result;
  }
  commonOptions(curl, limits.connectTimeoutSeconds);
  const QByteArray url = QUrl(address).toEncoded();
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(limits.timeoutSeconds));
  if (limits.stallSeconds > 0) {
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, long(qMax(1, limits.stallBytesPerSecond)));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(limits.stallSeconds));
  }
  // Error pages are not written: the body of a non-2xx answer is dropped.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeThrough);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &write);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "dolka53");

  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  if (code != CURLE_OK)
    result.error = curlError(code);
  else if (result.status < 200 || result.status > 299)
    result.error = QStringLiteral("サーバーがエラーを返しました。（%1）").arg(result.status);
  return result;
}

// The file being downloaded: counted, hashed and written as it comes.
struct Incoming {
  QFile file;
  QCryptographicHash hash{QCryptographicHash::Sha256};
  qint64 bytes = 0;
  qint64 limit = 0;
  bool writeFailed = false;
  bool tooLong = false;

  bool take(const char* data, size_t size) {
    if (bytes + qint64(size) > limit) return !(tooLong = true);
    if (file.write(data, qint64(size)) != qint64(size)) return !(writeFailed = true);
    hash.addData(QByteArrayView(data, qsizetype(size)));
    bytes += qint64(size);
    return true;
  }
};

DownloadResult failed(DownloadOutcome outcome, const QString& error) {
  DownloadResult r;
  r.outcome = outcome;
  r.error = error;
  return r;
}

// Header values carry no line breaks.
QString oneLine(QString text) {
  text.remove('\r');
  text.remove('\n');
  return text;
}

// RFC 2047 encoded words for a header text, each at most 75 characters,
// split between characters, joined by a folding line break.
QByteArray encodedWords(const QString& text) {
  const QString value = oneLine(text);
  bool plain = true;
  for (const QChar c : value)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) plain = false;
  if (plain && !value.contains(QLatin1String("=?"))) return value.toLatin1();
  QList<QByteArray> words;
  QByteArray chunk;
  for (int i = 0; i < value.size();) {
    const int length = value.at(i).isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
    const QByteArray piece = value.mid(i, length).toUtf8();
    if (chunk.size() + piece.size() > 45) {
      words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
      chunk.clear();
    }
    chunk += piece;
    i += length;
  }
  if (!chunk.isEmpty() || words.isEmpty()) words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
  return words.join("\r\n ");
}

// The sender's name before its address: encoded words when it is not plain
// ASCII; otherwise as it stands, or as one quoted string when it holds a
// character that would split or end the name ("ABC Motors, Inc." is one
// name, not two addresses).
QByteArray displayName(const QString& name) {
  const QByteArray words = encodedWords(name);
  if (words.startsWith("=?")) return words;
  static const QByteArray specials = "()<>[]:;@\\,.\"";
  bool quote = false;
  for (const char c : words)
    if (specials.contains(c)) quote = true;
  if (!quote) return words;
  QByteArray quoted = "\"";
  for (const char c : words) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

QByteArray addressList(const QStringList& addresses) {
  QStringList cleaned;
  for (const QString& a : addresses) cleaned << oneLine(a).trimmed();
  return cleaned.join(QStringLiteral(", ")).toUtf8();
}

QByteArray base64Lines(const QByteArray& bytes) {
  const QByteArray encoded = bytes.toBase64();
  QByteArray lines;
  for (qsizetype i = 0; i < encoded.size(); i += 76) lines += encoded.mid(i, 76) + "\r\n";
  return lines;
}

QByteArray mailUrl(const char* scheme, const MailServer& server) {
  QUrl url;
  url.setScheme(QString::fromLatin1(scheme));
  url.setHost(server.host);
  url.setPort(server.port);
  url.setPath(QStringLiteral("/"));
  return url.toEncoded();
}

struct Upload {
  QByteArray bytes;
  qsizetype sent = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const qsizetype n = qMin(qsizetype(size * count), upload->bytes.size() - upload->sent);
  std::memcpy(buffer, upload->bytes.constData() + upload->sent, size_t(n));
  upload->sent += n;
  return size_t(n);
}

// One conversation with a mail server: the connection's options, then
// `perform` (which sets what the conversation is for and runs it).
MailResult talkMail(const char* protocol, const MailServer& server, const std::function<CURLcode(CURL*)>& perform) {
  MailResult result;
  initialiseOnce();
  Handle handle;
  if (!handle.get()) return result;
  CURL* curl = handle.get();
  commonOptions(curl, server.timeoutSeconds);
  const QByteArray url = mailUrl(protocol, server);
  const QByteArray user = server.user.toUtf8();
  const QByteArray password = server.password.toUtf8();
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocol);
  // STARTTLS whenever the server offers it, with the certificate verified.
  curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
  curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(server.timeoutSeconds));
  // The whole-conversation limit does not cover the wait for the answer to
  // the end of a message's data, nor the goodbye when the connection
  // closes; each answer gets the same limit, not libcurl's two minutes.
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(server.timeoutSeconds));
  const CURLcode code = perform(curl);
  result.ok = code == CURLE_OK;
  if (!result.ok) result.error = curlError(code);
  return result;
}

// A download's private folder, beside its target: locked (flock) for as
// long as the download runs; the kernel drops the lock when the download
// ends or its program dies, however it dies.
class PrivateFolderLock {
 public:
  explicit PrivateFolderLock(const QString& folder)
      : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~PrivateFolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  PrivateFolderLock(const PrivateFolderLock&) = delete;
  PrivateFolderLock& operator=(const PrivateFolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

const QString kPrivateFolderPattern = QStringLiteral(".download-XXXXXX");

// A folder as a download leaves it: nothing in it, or its one partial file.
// Anything else under such a name is not the download's and stays.
bool holdsOnlyAPartialFile(const QString& folder) {
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  return entries.isEmpty() || (entries.size() == 1 && entries.front().isFile() && !entries.front().isSymLink());
}

// The private folders that downloads killed half-way left in `folder`, each
// with its partial file: every one that no running download holds goes.
void removeAbandonedDownloads(const QString& folder) {
  QString pattern = kPrivateFolderPattern;
  pattern.replace('X', '?');
  const QFileInfoList found =
      QDir(folder).entryInfoList({pattern}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QFileInfo& abandoned : found) {
    const PrivateFolderLock lock(abandoned.filePath());
    if (!lock.held() || !holdsOnlyAPartialFile(abandoned.filePath())) continue;
    QDir dir(abandoned.filePath());
    for (const QString& partial : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) dir.remove(partial);
    QDir(folder).rmdir(abandoned.fileName());
  }
}

}  // namespace

bool isWebAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  return url.isValid() && url.scheme().toLower() == QLatin1String("https") && !url.host().isEmpty();
}

FetchResult fetch(const QString& address, const FetchOptions& options) {
  FetchResult result;
  QByteArray body;
  bool tooLong = false;
  const WebTransfer t = getWeb(address, {options.connectTimeoutSeconds, options.timeoutSeconds, 0},
                               [&](const char* data, size_t bytes) {
                                 if (body.size() + qint64(bytes) > options.maxBytes) return !(tooLong = true);
                                 body.append(data, qsizetype(bytes));
                                 return true;
                               });
  result.status = t.status;
  if (tooLong)
    result.error = QStringLiteral("応答が %1 バイトを超えています。").arg(options.maxBytes);
  else
    result.error = t.error;
  result.ok = result.error.isEmpty();
  if (result.ok) result.body = std::move(body);
  return result;
}

QString publishedSha256(const QByteArray& text) {
  QList<QByteArray> lines = text.split('\n');
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  if (lines.size() != 1) return QString();
  const QByteArray line = lines.first().trimmed();
  const QString hash = QString::fromLatin1(line.left(64));
  if (!isSha256Text(hash)) return QString();
  if (line.size() > 64 && line.at(64) != ' ' && line.at(64) != '\t') return QString();
  return hash.toLower();
}

DownloadResult downloadVerified(const QString& address, const QString& target, const DownloadOptions& options) {
  const QFileInfo targetInfo(target);
  if (!isWebAddress(address) || targetInfo.fileName().isEmpty())
    return failed(DownloadOutcome::FetchFailed, QStringLiteral("https のアドレスではありません。"));
  removeAbandonedDownloads(targetInfo.absolutePath());
  QTemporaryDir privateFolder(targetInfo.absolutePath() + '/' + kPrivateFolderPattern);
  if (!privateFolder.isValid())
    return failed(DownloadOutcome::WriteFailed, QStringLiteral("作業フォルダを作成できません。\n") + target);
  const PrivateFolderLock inUse(privateFolder.path());

  Incoming incoming;
  incoming.limit = options.maxBytes;
  incoming.file.setFileName(privateFolder.filePath(targetInfo.fileName()));
  errno = 0;
  if (!incoming.file.open(QIODevice::WriteOnly))
    return failed(DownloadOutcome::WriteFailed, ioErrorText(errno) + "\n" + target);
  const WebTransfer t = getWeb(address,
                               {options.connectTimeoutSeconds, options.timeoutSeconds, options.stallSeconds,
                                options.stallBytesPerSecond},
                               [&](const char* data, size_t bytes) { return incoming.take(data, bytes); });
  const bool flushed = incoming.file.flush() && incoming.file.handle() >= 0 && ::fsync(incoming.file.handle()) == 0;
  incoming.file.close();
  if (incoming.writeFailed || (t.error.isEmpty() && !flushed))
    return failed(DownloadOutcome::WriteFailed, QStringLiteral("書き込めません。\n") + target);
  if (incoming.tooLong) return failed(DownloadOutcome::FetchFailed, QStringLiteral("ファイルが大きすぎます。"));
  if (!t.error.isEmpty()) return failed(DownloadOutcome::FetchFailed, t.error);
  if (incoming.bytes < options.minBytes)
    return failed(DownloadOutcome::TooShort, QStringLiteral("ファイルが小さすぎます。（%1 バイト）").arg(incoming.bytes));

  const FetchResult listing = fetch(address + QStringLiteral(".sha256"), {options.connectTimeoutSeconds, 30, 4096});
  const QString published = listing.ok ? publishedSha256(listing.body) : QString();
  const QString actual = QString::fromLatin1(incoming.hash.result().toHex());
  if (published.isEmpty() || published != actual)
    return failed(DownloadOutcome::Unverified, listing.ok ? QStringLiteral("ファイルの SHA-256 が公開されている値と違います。")
                                                          : QStringLiteral("SHA-256 を取得できません。\n") + listing.error);

  if (options.executable &&
      !incoming.file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
    return failed(DownloadOutcome::WriteFailed, QStringLiteral("アクセス許可を設定できません。\n") + target);
  if (std::rename(QFile::encodeName(incoming.file.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
    return failed(DownloadOutcome::WriteFailed, QStringLiteral("名前を変更できません。\n") + target);
  DownloadResult done;
  done.outcome = DownloadOutcome::Done;
  done.sha256 = actual;
  return done;
}

QByteArray mimeMessage(const MailMessage& m) {
  const QString from = oneLine(m.fromAddress).trimmed();
  QByteArray head;
  head += "From: ";
  if (!m.fromName.isEmpty()) head += displayName(m.fromName) + " ";
  head += "<" + from.toUtf8() + ">\r\n";
  head += "To: " + addressList(m.to) + "\r\n";
  if (!m.cc.isEmpty()) head += "Cc: " + addressList(m.cc) + "\r\n";
  head += "Subject: " + encodedWords(m.subject) + "\r\n";
  head += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  const QString domain = from.mid(from.lastIndexOf('@') + 1);
  head += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" +
          (domain.isEmpty() ? QByteArray("localhost") : domain.toUtf8()) + ">\r\n";
  head += "MIME-Version: 1.0\r\n";
  head += "Content-Type: text/plain; charset=UTF-8\r\n";
  head += "Content-Transfer-Encoding: base64\r\n\r\n";
  return head + base64Lines(m.body.toUtf8());
}

MailResult popLoginCheck(const MailServer& server) {
  return talkMail("pop3", server, [](CURL* curl) {
    // STAT only: the status line is the answer, nothing is listed or fetched.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "STAT");
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    return curl_easy_perform(curl);
  });
}

MailResult sendMail(const MailServer& server, const MailMessage& message) {
  return talkMail("smtp", server, [&](CURL* curl) {
    const QByteArray from = "<" + oneLine(message.fromAddress).trimmed().toUtf8() + ">";
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    StringList recipients;
    for (const QStringList* list : {&message.to, &message.cc, &message.bcc})
      for (const QString& a : *list) recipients.append("<" + oneLine(a).trimmed().toUtf8() + ">");
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());
    Upload upload{mimeMessage(message)};
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.bytes.size()));
    return curl_easy_perform(curl);
  });
}

}  // namespace platform::net
