/*
 * Makes the certificates for the tests' TLS servers by running the openssl command in a temporary
 * folder kept for the whole process: two self-signed authorities, each of which signs one server
 * certificate for 127.0.0.1. The extensions file is written first, then the authorities, then the
 * servers, because each step reads files that an earlier step wrote. files() makes the set once
 * and returns the same paths on every later call.
 */
#include "testsupport/testcerts.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

#include "platform/net.h"

namespace testcerts {
namespace {

// Runs one openssl command with `folder` as its working directory, so relative file names resolve
// there; a run longer than 30 seconds, a crash or a non-zero exit throws with the command line and
// what openssl wrote to its error output.
void openssl(const QString& folder, const QStringList& arguments) {
  QProcess p;
  p.setWorkingDirectory(folder);
  p.start(QStringLiteral("openssl"), arguments);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw std::runtime_error("openssl failed: " + arguments.join(' ').toStdString() + "\n" +
                             p.readAllStandardError().toStdString());
}

// A key and a certificate request for 127.0.0.1, signed by `authority`.
void makeServer(const QString& folder, const QString& name, const QString& authority) {
  openssl(folder, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                   name + ".key", "-out", name + ".csr", "-subj", "/CN=127.0.0.1"});
  // Signs the request with the authority's key and takes the extensions from server.ext, which
  // make() writes before any server is made; -CAcreateserial leaves a serial file beside them.
  openssl(folder, {"x509", "-req", "-in", name + ".csr", "-CA", authority + ".pem", "-CAkey", authority + ".key",
                   "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", "server.ext"});
}

void makeAuthority(const QString& folder, const QString& name) {
  openssl(folder, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", name + ".key", "-out", name + ".pem", "-days", "2", "-subj", "/CN=" + name,
                   "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                   "keyUsage=critical,keyCertSign,cRLSign"});
}

Files make(const QString& folder) {
  QFile ext(folder + "/server.ext");
  if (!ext.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write server.ext");
  ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
            "basicConstraints=CA:FALSE\n"
            "keyUsage=digitalSignature,keyEncipherment\n"
            "extendedKeyUsage=serverAuth\n");
  ext.close();
  // Both authorities come before the servers, because each server is signed with its authority's
  // .pem and .key.
  makeAuthority(folder, "testauthority");
  makeAuthority(folder, "stranger");
  makeServer(folder, "server", "testauthority");
  makeServer(folder, "strangerserver", "stranger");
  return Files{folder + "/testauthority.pem", folder + "/server.pem", folder + "/server.key",
               folder + "/strangerserver.pem", folder + "/strangerserver.key"};
}

}  // namespace

const Files& files() {
  static QTemporaryDir folder;
  // The folder lives until the process ends; if make() throws, the next call tries again in the
  // same folder.
  static const Files made = make(folder.path());
  qputenv(platform::net::kExtraCaVariable, QFile::encodeName(made.authority));
  return made;
}

}  // namespace testcerts
