#pragma once
// A small HTTPS server on 127.0.0.1 for tests, on a thread of its own so
// that a blocking fetch on the test's thread can talk to it. Each path
// answers as it was told: a status with a body, a redirect, or a dropped
// connection. Its certificate is the tests' own (testsupport/testcerts.h),
// which the fetch trusts; a Stranger server shows one nobody trusts, a Plain
// one speaks HTTP without TLS.
//
//   net_server::Server server;
//   server.answer("/a.txt", 200, "*25111001\r\n");
//   server.publish("/tool", bytes);   // and "/tool.sha256" with its hash
//   server.drop("/gone.txt");
//   server.trickle("/slow", {.declared = 100000, .chunk = 10, .everyMs = 100, .forMs = 8000});
//   fetch(server.url("/a.txt"));
#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QCryptographicHash>
#include <QFile>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QElapsedTimer>

#include <memory>
#include <optional>

#include "testsupport/testcerts.h"

namespace net_server {

struct Answer {
  int status = 404;
  QByteArray body = "not found";
  QByteArray location;  // for redirects
  bool drop = false;    // close the connection without a word
};

// A slow answer: a 200 declaring `declared` bytes, then `chunk` bytes every
// `everyMs` until `forMs` have passed, then the connection closes.
struct Trickle {
  qint64 declared = 0;
  int chunk = 1;
  int everyMs = 1000;
  int forMs = 10000;
};

enum class Security { Trusted, Stranger, Plain };

class Server : public QThread {
 public:
  explicit Server(Security security = Security::Trusted) : security_(security) {
    if (security_ != Security::Plain) {
      const testcerts::Files& f = testcerts::files();
      certFile_ = security_ == Security::Trusted ? f.serverCert : f.strangerCert;
      keyFile_ = security_ == Security::Trusted ? f.serverKey : f.strangerKey;
    }
    start();
    ready_.acquire();
  }
  ~Server() override {
    quit();
    wait();
  }

  void answer(const QString& path, int status, const QByteArray& body) {
    set(path, Answer{status, body, {}, false});
  }
  void redirect(const QString& path, const QString& to) {
    set(path, Answer{302, "moved", to.toUtf8(), false});
  }
  void drop(const QString& path) { set(path, Answer{0, {}, {}, true}); }
  void trickle(const QString& path, const Trickle& how) {
    QMutexLocker lock(&mutex_);
    answers_.remove(path);
    trickles_[path] = how;
  }
  // The file and, beside it, its ".sha256" as sha256sum writes it.
  void publish(const QString& path, const QByteArray& body) {
    answer(path, 200, body);
    answer(path + ".sha256", 200,
           QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + "  " +
               path.mid(path.lastIndexOf('/') + 1).toUtf8() + "\n");
  }

  QString url(const QString& path) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(security_ == Security::Plain ? "http" : "https")
        .arg(port_)
        .arg(path);
  }
  int requests() const {
    QMutexLocker lock(&mutex_);
    return requests_;
  }

 protected:
  void run() override {
    std::unique_ptr<QTcpServer> owned;
    if (security_ == Security::Plain) {
      owned = std::make_unique<QTcpServer>();
    } else {
      auto ssl = std::make_unique<QSslServer>();
      QSslConfiguration config = QSslConfiguration::defaultConfiguration();
      config.setLocalCertificate(QSslCertificate::fromPath(certFile_).value(0));
      QFile key(keyFile_);
      key.open(QIODevice::ReadOnly);
      config.setPrivateKey(QSslKey(&key, QSsl::Ec));
      config.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients show no certificate
      ssl->setSslConfiguration(config);
      owned = std::move(ssl);
    }
    QTcpServer& server = *owned;
    server.listen(QHostAddress::LocalHost, 0);
    port_ = server.serverPort();
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [this, &server] {
      while (QTcpSocket* socket = server.nextPendingConnection()) serve(socket);
    });
    ready_.release();
    exec();
  }

 private:
  void set(const QString& path, const Answer& answer) {
    QMutexLocker lock(&mutex_);
    answers_[path] = answer;
  }

  void serve(QTcpSocket* socket) {
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
      buffer->append(socket->readAll());
      if (!buffer->contains("\r\n\r\n")) return;
      const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
      const QString path = requestLine.size() > 1 ? QString::fromUtf8(requestLine[1]) : QString();
      Answer answer;
      std::optional<Trickle> slow;
      {
        QMutexLocker lock(&mutex_);
        ++requests_;
        answer = answers_.value(path, Answer{});
        if (trickles_.contains(path)) slow = trickles_.value(path);
      }
      if (slow) {
        serveSlowly(socket, *slow);
        return;
      }
      if (answer.drop) {
        socket->abort();
        return;
      }
      QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
      head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
      if (!answer.location.isEmpty()) head += "Location: " + answer.location + "\r\n";
      head += "Connection: close\r\n\r\n";
      socket->write(head + answer.body);
      socket->disconnectFromHost();
    });
  }

  void serveSlowly(QTcpSocket* socket, const Trickle& how) {
    socket->write("HTTP/1.1 200 X\r\nContent-Length: " + QByteArray::number(how.declared) +
                  "\r\nConnection: close\r\n\r\n");
    auto* timer = new QTimer(socket);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, started, how] {
      if (started->elapsed() >= how.forMs) {
        timer->stop();
        socket->disconnectFromHost();
        return;
      }
      socket->write(QByteArray(how.chunk, 't'));
    });
    timer->start(how.everyMs);
  }

  Security security_;
  QString certFile_;
  QString keyFile_;
  mutable QMutex mutex_;
  QMap<QString, Answer> answers_;
  QMap<QString, Trickle> trickles_;
  int requests_ = 0;
  quint16 port_ = 0;
  QSemaphore ready_;
};

}  // namespace net_server
