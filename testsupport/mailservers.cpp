/*
 * Starts the Python mail servers as a child process with a Setup's credentials, certificates and
 * stall point, and a temporary folder for their log and mail. The constructor reads the chosen
 * ports from the first line the servers print. The readers then look only at files written in that
 * folder: the event log and message files numbered from 1.
 */
#include "testsupport/mailservers.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <stdexcept>

#include "testsupport/testcerts.h"

namespace testsupport {
namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

MailServers::MailServers(const Setup& setup) {
  QDir(folder_.path()).mkpath("mail");
  QStringList args = {QStringLiteral(DOLKA_TESTSUPPORT_DIR "/mailservers.py"),
                      "--user", setup.user, "--pop-password", setup.popPassword,
                      "--smtp-password", setup.smtpPassword, "--log", folder_.filePath("events.log"),
                      "--maildir", folder_.filePath("mail")};
  // With stranger both servers get the untrusted certificate; strangerSmtp alone keeps the trusted
  // one for POP3 and adds the untrusted one for SMTP.
  if (setup.starttls || setup.stranger || setup.strangerSmtp) {
    const testcerts::Files& f = testcerts::files();
    args << "--cert" << (setup.stranger ? f.strangerCert : f.serverCert) << "--key"
         << (setup.stranger ? f.strangerKey : f.serverKey);
    if (setup.strangerSmtp) args << "--smtp-cert" << f.strangerCert << "--smtp-key" << f.strangerKey;
  }
  if (!setup.stall.isEmpty()) args << "--stall" << setup.stall;
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Debian's interpreter, which has python3-aiosmtpd.
  process_.start(QStringLiteral("/usr/bin/python3"), args);
  if (!process_.waitForStarted(10000)) throw std::runtime_error("python3 did not start");
  QByteArray line;
  while (!line.contains('\n') && process_.waitForReadyRead(20000)) line += process_.readAllStandardOutput();
  const QList<QByteArray> words = line.trimmed().split(' ');
  // Only a line of exactly three words, such as "ports 1100 2525", is taken; anything else, or
  // silence, makes the constructor throw.
  if (words.size() != 3 || words[0] != "ports") throw std::runtime_error("the mail servers did not start");
  popPort_ = words[1].toInt();
  smtpPort_ = words[2].toInt();
}

MailServers::~MailServers() {
  // The servers get five seconds after stdin closes to end, then they are killed and waited for
  // again.
  process_.closeWriteChannel();
  if (!process_.waitForFinished(5000)) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

QStringList MailServers::events() const {
  return QString::fromUtf8(readAll(folder_.filePath("events.log"))).split('\n', Qt::SkipEmptyParts);
}

std::vector<QJsonObject> MailServers::messages() const {
  std::vector<QJsonObject> result;
  // Numbering starts at 1 and the first missing number ends the list, so files after a gap are not
  // read.
  for (int n = 1; QFile::exists(folder_.filePath(QStringLiteral("mail/%1.json").arg(n))); ++n)
    result.push_back(QJsonDocument::fromJson(readAll(folder_.filePath(QStringLiteral("mail/%1.json").arg(n)))).object());
  return result;
}

QByteArray MailServers::everythingReceived() const {
  QByteArray all = readAll(folder_.filePath("events.log"));
  for (int n = 1; QFile::exists(folder_.filePath(QStringLiteral("mail/%1.eml").arg(n))); ++n)
    all += readAll(folder_.filePath(QStringLiteral("mail/%1.eml").arg(n)));
  return all;
}

}  // namespace testsupport
