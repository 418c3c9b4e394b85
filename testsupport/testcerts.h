#pragma once
// Certificates for the tests' own TLS servers on 127.0.0.1, made once per
// test process with the openssl command in a private folder: an authority
// that the transfers trust (its file is put into $DOLKA_EXTRA_CA_FILE when
// the certificates are made) and a server certificate it signed, plus a
// server certificate of a stranger's authority that nothing trusts.
#include <QString>

namespace testcerts {

struct Files {
  QString authority;      // PEM of the trusted authority
  QString serverCert;     // for 127.0.0.1 and localhost, signed by it
  QString serverKey;
  QString strangerCert;   // for 127.0.0.1 too, signed by an authority nobody trusts
  QString strangerKey;
};

// Makes them on the first call; every call (re)sets $DOLKA_EXTRA_CA_FILE.
const Files& files();

}  // namespace testcerts
