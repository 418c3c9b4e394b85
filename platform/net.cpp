#include "platform/net.h"

#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace platform::net {
namespace {

constexpr long kMaxRedirects = 5;

void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  QByteArray body;
  qint64 limit = 0;
  bool tooLong = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t bytes = size * count;
  if (sink->body.size() + qint64(bytes) > sink->limit) {
    sink->tooLong = true;
    return 0;  // aborts the transfer
  }
  sink->body.append(data, qsizetype(bytes));
  return bytes;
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

}  // namespace

bool isWebAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

FetchResult fetch(const QString& address, const FetchOptions& options) {
  FetchResult result;
  if (!isWebAddress(address)) {
    result.error = QStringLiteral("not an http or https address");
    return result;
  }
  initialiseOnce();
  Handle handle;
  CURL* curl = handle.get();
  if (!curl) {
    result.error = QStringLiteral("the transfer could not be prepared");
    return result;
  }
  Sink sink;
  sink.limit = options.maxBytes;
  const QByteArray url = QUrl(address).toEncoded();
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(options.connectTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(options.timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "dolka53");

  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  if (sink.tooLong) {
    result.error = QStringLiteral("the answer is longer than %1 bytes").arg(options.maxBytes);
  } else if (code != CURLE_OK) {
    result.error = QString::fromUtf8(curl_easy_strerror(code));
  } else if (result.status < 200 || result.status > 299) {
    result.error = QStringLiteral("HTTP status %1").arg(result.status);
  } else {
    result.ok = true;
    result.body = std::move(sink.body);
  }
  return result;
}

}  // namespace platform::net
