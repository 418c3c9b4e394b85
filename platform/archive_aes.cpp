// Checks the authentication code of a WinZip AES entry ourselves. libzip
// reports a wrong code and a missing CRC with the same error, and entries of
// the second WinZip AES format carry no CRC, so the reader needs to know
// which of the two it was.
#include <QByteArray>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <memory>

#include "platform/archive_zip.h"

namespace platform::archive_detail {
namespace {

constexpr int kMacSize = 10;
constexpr int kVerifierSize = 2;
constexpr int kIterations = 1000;

int keySize(zip_uint16_t method) {
  switch (method) {
    case ZIP_EM_AES_128: return 16;
    case ZIP_EM_AES_192: return 24;
    case ZIP_EM_AES_256: return 32;
    default: return 0;
  }
}

// Reads exactly `size` bytes unless the entry ends first.
bool readExactly(zip_file_t* in, char* buffer, zip_int64_t size) {
  zip_int64_t done = 0;
  while (done < size) {
    const zip_int64_t n = zip_fread(in, buffer + done, static_cast<zip_uint64_t>(size - done));
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

struct MacContext {
  std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac{EVP_MAC_fetch(nullptr, "HMAC", nullptr), &EVP_MAC_free};
  std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> ctx{nullptr, &EVP_MAC_CTX_free};

  bool init(const unsigned char* key, size_t keyLength) {
    if (!mac) return false;
    ctx.reset(EVP_MAC_CTX_new(mac.get()));
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", digest, 0),
                                 OSSL_PARAM_construct_end()};
    return ctx && EVP_MAC_init(ctx.get(), key, keyLength, params) == 1;
  }
};

// HMAC-SHA1 over the next `dataSize` bytes, compared with the code after
// them. Reads no further: libzip reports a spurious CRC error at the end of
// raw encrypted data.
bool macMatches(zip_file_t* in, zip_int64_t dataSize, MacContext& mac) {
  char buffer[64 * 1024];
  while (dataSize > 0) {
    const zip_int64_t chunk = std::min<zip_int64_t>(dataSize, sizeof buffer);
    if (!readExactly(in, buffer, chunk)) return false;
    EVP_MAC_update(mac.ctx.get(), reinterpret_cast<const unsigned char*>(buffer), size_t(chunk));
    dataSize -= chunk;
  }
  char stored[kMacSize];
  unsigned char code[EVP_MAX_MD_SIZE];
  size_t codeLength = 0;
  return readExactly(in, stored, kMacSize) &&
         EVP_MAC_final(mac.ctx.get(), code, &codeLength, sizeof code) == 1 &&
         QByteArray(reinterpret_cast<const char*>(code), kMacSize) == QByteArray(stored, kMacSize);
}

}  // namespace

bool aesEntryAuthentic(zip_t* zip, zip_uint64_t index, const zip_stat_t& st, const QByteArray& password) {
  const int keyLength = keySize(st.encryption_method);
  const int saltLength = keyLength / 2;
  const zip_int64_t dataSize = zip_int64_t(st.comp_size) - saltLength - kVerifierSize - kMacSize;
  if (keyLength == 0 || !(st.valid & ZIP_STAT_COMP_SIZE) || dataSize < 0) return false;
  zip_file_t* in = zip_fopen_index(zip, index, ZIP_FL_ENCRYPTED);
  if (!in) return false;
  char head[16 + kVerifierSize];
  bool authentic = false;
  if (readExactly(in, head, saltLength + kVerifierSize)) {
    unsigned char keys[2 * 32 + kVerifierSize];
    const int derivedLength = 2 * keyLength + kVerifierSize;
    MacContext mac;
    authentic = PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()),
                                       reinterpret_cast<const unsigned char*>(head), saltLength,
                                       kIterations, derivedLength, keys) == 1 &&
                mac.init(keys + keyLength, static_cast<size_t>(keyLength)) && macMatches(in, dataSize, mac);
  }
  zip_fclose(in);
  return authentic;
}

}  // namespace platform::archive_detail
