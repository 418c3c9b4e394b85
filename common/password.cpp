/*
 * Turns a password into a stored string of scheme, iteration count, hex salt and hex hash, and
 * checks typed passwords against stored values. parse is the one test of form: a value it accepts
 * is checked by deriving again with that value's own salt and count. Any other non-empty value
 * counts as kept as typed and is compared byte for byte. keptAsHash and hashOlderPasswordHistory
 * use needsRehash to replace such values by fresh hashes.
 */
#include "common/password.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "common/settingcatalogue.h"
#include "platform/db.h"

namespace common {
namespace {

const QString kScheme = QStringLiteral("pbkdf2");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// A stored count outside this range is not one of ours; refusing it keeps a
// tampered value from stalling the login.
constexpr int kMinIterations = 1;
constexpr int kMaxIterations = 10000000;

struct ParsedHash {
  int iterations = 0;
  QByteArray salt;
  QByteArray hash;
};

// Only lowercase letters are accepted, as QByteArray::toHex writes them, and the length must be
// even and non-zero so each two characters make one byte: "0a1f" passes, "0A1F" and "a1f" do not.
bool isHex(const QString& text) {
  for (QChar c : text)
    if (!c.isDigit() && !(c >= 'a' && c <= 'f')) return false;
  return !text.isEmpty() && text.size() % 2 == 0;
}

// For example, pbkdf2$310000$ followed by 32 and 64 hex characters splits into four parts and
// gives a 16-byte salt and a 32-byte hash. `out` may be partly filled when false is returned.
bool parse(const QString& stored, ParsedHash& out) {
  const QStringList parts = stored.split(QLatin1Char('$'));
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  bool ok = false;
  out.iterations = parts[1].toInt(&ok);
  if (!ok || out.iterations < kMinIterations || out.iterations > kMaxIterations) return false;
  if (!isHex(parts[2]) || !isHex(parts[3])) return false;
  out.salt = QByteArray::fromHex(parts[2].toLatin1());
  out.hash = QByteArray::fromHex(parts[3].toLatin1());
  return out.salt.size() >= 8 && out.hash.size() == kHashBytes;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
  const QByteArray secret = password.toUtf8();
  QByteArray out(kHashBytes, '\0');
  const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                   reinterpret_cast<const unsigned char*>(salt.constData()),
                                   int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                                   reinterpret_cast<unsigned char*>(out.data()));
  // An empty result marks a failed derivation, and both callers treat it as no hash.
  return ok == 1 ? out : QByteArray();
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
  // Sizes are compared first because CRYPTO_memcmp reads the same length from both; its time does
  // not depend on where the bytes differ.
  return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

}  // namespace

QString hashPassword(const QString& password, int iterations) {
  if (iterations < kMinIterations || iterations > kMaxIterations) return QString();
  QByteArray salt(kSaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1) return QString();
  const QByteArray hash = derive(password, salt, iterations);
  if (hash.isEmpty()) return QString();
  return QStringLiteral("%1$%2$%3$%4")
      .arg(kScheme)
      .arg(iterations)
      .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

bool isPasswordHash(const QString& stored) {
  ParsedHash parsed;
  return parse(stored, parsed);
}

bool verifyPassword(const QString& stored, const QString& typed) {
  if (stored.isEmpty()) return false;
  ParsedHash parsed;
  if (parse(stored, parsed)) {
    const QByteArray hash = derive(typed, parsed.salt, parsed.iterations);
    return !hash.isEmpty() && sameBytes(hash, parsed.hash);
  }
  // A value not of the hash form is an older one kept as typed, compared as UTF-8 bytes.
  return sameBytes(stored.toUtf8(), typed.toUtf8());
}

bool needsRehash(const QString& stored) { return !stored.isEmpty() && !isPasswordHash(stored); }

QString keptAsHash(const QString& stored) {
  if (!needsRehash(stored)) return stored;
  const QString hash = hashPassword(stored);
  if (hash.isEmpty()) throw std::runtime_error("パスワードを暗号化できません。");
  return hash;
}

void hashOlderPasswordHistory(platform::Database& db) {
  struct Clear {
    qint64 rowid;
    QString value, previous;
  };
  std::vector<Clear> rows;
  // All matching rows are gathered before any update, so the table is written only once the read
  // is done. Both columns are rewritten, and keptAsHash leaves one already hashed unchanged.
  db.readRows(QStringLiteral("SELECT rowid, ini_na, ini_mna FROM ini WHERE ini_co LIKE ? ESCAPE '\\'"),
              {platform::likeStartingWith(familyKey(IniFamily::PasswordHistory, QString()))},
              [&](const platform::RowView& row) {
                const QString value = row.value(1).toString(), previous = row.value(2).toString();
                if (needsRehash(value) || needsRehash(previous)) rows.push_back({row.integer(0), value, previous});
              });
  for (const Clear& row : rows)
    db.execute(QStringLiteral("UPDATE ini SET ini_na = ?, ini_mna = ? WHERE rowid = ?"),
               {keptAsHash(row.value), keptAsHash(row.previous), row.rowid});
}

}  // namespace common
