#pragma once
// The login password is never kept as typed: it is stored as a salted,
// slow hash (PBKDF2-HMAC-SHA256) in the form
//
//   pbkdf2$<iterations>$<salt hex>$<hash hex>
//
// A stored value that is not of this form is a password from older data,
// kept as typed; it is still accepted, and the caller then replaces it by
// its hash (needsRehash).
#include <QString>

namespace platform {
class Database;
}

namespace common {

inline constexpr int kPasswordIterations = 310000;

// The stored form of `password` (a fresh random salt each time). Empty when
// the system cannot hash (no random source); never the password itself.
QString hashPassword(const QString& password, int iterations = kPasswordIterations);

// True when `stored` is a well-formed hash of the form above.
bool isPasswordHash(const QString& stored);

// Whether `typed` is the password that `stored` holds: exactly, letter case
// and blanks included. An empty stored value matches nothing.
bool verifyPassword(const QString& stored, const QString& typed);

// True when a stored, non-empty value is still kept as typed.
bool needsRehash(const QString& stored);

// A stored value as it is kept: a hash as it stands, an older value kept as
// typed replaced by its hash, empty as empty. Throws a runtime error when
// the system cannot hash.
QString keptAsHash(const QString& stored);

// The password history's rows of older data may hold passwords as typed:
// each such value is replaced by its hash. Throws DbError, and a runtime
// error when the system cannot hash.
void hashOlderPasswordHistory(platform::Database& db);

}  // namespace common
