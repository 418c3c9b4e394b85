// WinZip AES entries, both ways.
//  - Reading: the authentication code is checked here. libzip reports a
//    wrong code and a missing CRC with the same error, and entries of the
//    second WinZip AES format carry no CRC, so the reader needs to know
//    which of the two it was.
//  - Writing: new archives of stored files are written here rather than by
//    libzip, which encrypts sixteen bytes per call; OpenSSL takes large
//    chunks at a time, on several threads, and uses the processor's AES
//    instructions.
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "platform/archive.h"
#include "platform/archive_zip.h"
#include "platform/ioerror.h"
#include "platform/wholefile.h"

namespace platform::archive_detail {
namespace {

// What a failed call says: the errno it left in the system's words, or
// `otherwise` when it left none (never the file's errorString, which Qt
// words in English).
QString failedCallText(int code, const QString& otherwise) { return code != 0 ? ioErrorText(code) : otherwise; }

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

// ---- writing ----

constexpr int kKeySize = 32;   // AES-256
constexpr int kSaltSize = 16;  // for AES-256
constexpr quint32 kMax32 = 0xFFFFFFFFu;

void put16(QByteArray& out, quint32 v) {
  out.append(char(v & 0xFF));
  out.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& out, quint32 v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void put64(QByteArray& out, quint64 v) {
  put32(out, quint32(v & kMax32));
  put32(out, quint32(v >> 32));
}

// AES-256 in WinZip's counter mode: the counter is little-endian and starts
// at 1. OpenSSL's own counter mode counts big-endian, so the counter blocks
// are made here and encrypted in one call per chunk. Any chunk can be
// encrypted on its own, given the number of its first block.
class AesCounterMode {
 public:
  bool init(const unsigned char* key) {
    return ctx_ && EVP_EncryptInit_ex(ctx_.get(), EVP_aes_256_ecb(), nullptr, key, nullptr) == 1 &&
           EVP_CIPHER_CTX_set_padding(ctx_.get(), 0) == 1;
  }
  // Encrypts `size` bytes in place that start at block `firstBlock` of the
  // entry's data (at byte 16 * firstBlock).
  bool apply(unsigned char* data, qint64 size, quint64 firstBlock) {
    const qint64 blocks = (size + 15) / 16;
    counters_.resize(size_t(blocks * 16));
    stream_.resize(counters_.size());
    // The counter is little-endian in the low half of the block.
    const quint64 high = 0;
    for (qint64 b = 0; b < blocks; ++b) {
      unsigned char* block = counters_.data() + b * 16;
      qToLittleEndian<quint64>(firstBlock + quint64(b) + 1, block);
      std::memcpy(block + 8, &high, 8);
    }
    int produced = 0;
    if (EVP_EncryptUpdate(ctx_.get(), stream_.data(), &produced, counters_.data(), int(counters_.size())) != 1)
      return false;
    // Eight bytes at a time: a byte loop costs more than the cipher.
    qint64 i = 0;
    for (; i + 8 <= size; i += 8) {
      quint64 word, key;
      std::memcpy(&word, data + i, 8);
      std::memcpy(&key, stream_.data() + i, 8);
      word ^= key;
      std::memcpy(data + i, &word, 8);
    }
    for (; i < size; ++i) data[i] ^= stream_[size_t(i)];
    return true;
  }

 private:
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx_{EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free};
  std::vector<unsigned char> counters_, stream_;
};

// What went wrong in writing a file into the archive, and whether in
// reading the file (else in writing the archive).
struct Fault {
  QString text;
  bool reading = false;
};

// One file's data encrypted and written in chunks: each chunk is read,
// encrypted and written at its own place by a worker while this thread runs
// the authentication code over the chunks in order, the one part that
// cannot be split. The pages written are handed to the disk as they come,
// so that the final flush of the archive has little left to wait for.
class ChunkPipeline {
 public:
  using Read = std::function<qint64(char* buffer, qint64 count, qint64 offset)>;
  ChunkPipeline(Read in, int out, quint64 outOffset, const unsigned char* key, MacContext& mac)
      : in_(std::move(in)), out_(out), outOffset_(outOffset), key_(key), mac_(mac) {}

  // Encrypts `size` bytes of `in` from its start; false with `fault` on failure.
  bool run(quint64 size, Fault* fault) {
    const quint64 chunks = (size + kChunk - 1) / kChunk;
    std::vector<Slot> ring(std::min<quint64>(kSlots, std::max<quint64>(chunks, 1)));
    const auto start = [&](quint64 c) {
      Slot& slot = ring[c % ring.size()];
      const quint64 offset = c * kChunk;
      const qint64 n = qint64(std::min<quint64>(kChunk, size - offset));
      slot.data.resize(size_t(kChunk));
      slot.done = std::async(std::launch::async, [this, &slot, offset, n] { return fill(slot, offset, n); });
    };
    for (quint64 c = 0; c < std::min<quint64>(chunks, ring.size()); ++c) start(c);
    Fault failure;
    for (quint64 c = 0; c < chunks && failure.text.isEmpty(); ++c) {
      Slot& slot = ring[c % ring.size()];
      failure = slot.done.get();
      const qint64 n = qint64(std::min<quint64>(kChunk, size - c * kChunk));
      if (failure.text.isEmpty() && EVP_MAC_update(mac_.ctx.get(), slot.data.data(), size_t(n)) != 1)
        failure.text = QStringLiteral("暗号化できません。");
      if (failure.text.isEmpty() && c + ring.size() < chunks) start(c + ring.size());
    }
    // After a failure no more chunks start (their slots are never refilled):
    // the ones already started finish before the ring goes.
    for (Slot& slot : ring)
      if (slot.done.valid()) slot.done.wait();
    // A file that grew while it was read would be archived cut short.
    char extra;
    if (failure.text.isEmpty() && in_(&extra, 1, qint64(size)) != 0)
      failure = {QStringLiteral("書き込み中にファイルの大きさが変わりました。"), true};
    *fault = failure;
    return failure.text.isEmpty();
  }

 private:
  static constexpr quint64 kChunk = 2 << 20;
  static constexpr quint64 kSlots = 6;

  struct Slot {
    std::vector<unsigned char> data;
    std::future<Fault> done;  // empty text when the chunk is written
  };

  Fault fill(Slot& slot, quint64 offset, qint64 n) {
    for (qint64 got = 0; got < n;) {
      errno = 0;
      const qint64 r = in_(reinterpret_cast<char*>(slot.data.data()) + got, n - got, qint64(offset) + got);
      if (r == 0) return {QStringLiteral("書き込み中にファイルの大きさが変わりました。"), true};
      if (r < 0) return {failedCallText(errno, QStringLiteral("読み込めません。")), true};
      got += r;
    }
    AesCounterMode aes;
    if (!aes.init(key_) || !aes.apply(slot.data.data(), n, offset / 16)) return {QStringLiteral("暗号化できません。")};
    const off_t at = off_t(outOffset_ + offset);
    for (qint64 put = 0; put < n;) {
      const ssize_t w = ::pwrite(out_, slot.data.data() + put, size_t(n - put), at + put);
      if (w <= 0) return {ioErrorText(w < 0 ? errno : ENOSPC)};
      put += w;
    }
    ::sync_file_range(out_, at, off_t(n), SYNC_FILE_RANGE_WRITE);
    return {};
  }

  const Read in_;
  const int out_;
  const quint64 outOffset_;
  const unsigned char* key_;
  MacContext& mac_;
};

struct Entry {
  QString diskPath;
  std::shared_ptr<const ArchiveReader> reader;
  QByteArray name;  // UTF-8, folders with a trailing "/"
  bool isFolder = false;
  quint64 size = 0;        // of the file
  quint64 storedSize = 0;  // in the archive: salt, verifier, data and code
  quint64 offset = 0;      // of the local header
  quint16 dosTime = 0, dosDate = 0;
};

void setDosTime(Entry& e, const QDateTime& modified) {
  QDateTime t = modified.toLocalTime();
  if (!t.isValid() || t.date().year() < 1980) t = QDateTime(QDate(1980, 1, 1), QTime(0, 0));
  const QDate d = t.date();
  const QTime h = t.time();
  e.dosDate = quint16(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
  e.dosTime = quint16((h.hour() << 11) | (h.minute() << 5) | (h.second() / 2));
}

bool isAscii(const QByteArray& name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The fields both headers share, from "version needed" to the extra length.
QByteArray commonHeader(const Entry& e, bool zip64, int extraSize) {
  QByteArray h;
  put16(h, e.isFolder ? (zip64 ? 45 : 20) : 51);
  put16(h, (e.isFolder ? 0 : 0x0001) | (isAscii(e.name) ? 0 : 0x0800));
  put16(h, e.isFolder ? 0 : 99);
  put16(h, e.dosTime);
  put16(h, e.dosDate);
  put32(h, 0);  // no CRC: the second WinZip AES format authenticates instead
  put32(h, zip64 ? kMax32 : quint32(e.storedSize));
  put32(h, zip64 ? kMax32 : quint32(e.size));
  put16(h, quint32(e.name.size()));
  put16(h, quint32(extraSize));
  return h;
}

QByteArray aesExtra() {
  QByteArray x;
  put16(x, 0x9901);
  put16(x, 7);
  put16(x, 2);  // AE-2
  x.append("AE", 2);
  x.append(char(3));  // AES-256
  put16(x, 0);        // the data inside is stored
  return x;
}

QByteArray localHeader(const Entry& e) {
  const bool zip64 = e.storedSize >= kMax32;
  QByteArray extra;
  if (zip64) {
    put16(extra, 0x0001);
    put16(extra, 16);
    put64(extra, e.size);
    put64(extra, e.storedSize);
  }
  if (!e.isFolder) extra += aesExtra();
  QByteArray h;
  put32(h, 0x04034b50);
  h += commonHeader(e, zip64, int(extra.size()));
  return h + e.name + extra;
}

QByteArray centralHeader(const Entry& e) {
  const bool sizes64 = e.storedSize >= kMax32;
  const bool offset64 = e.offset >= kMax32;
  QByteArray extra;
  if (sizes64 || offset64) {
    put16(extra, 0x0001);
    put16(extra, (sizes64 ? 16 : 0) + (offset64 ? 8 : 0));
    if (sizes64) {
      put64(extra, e.size);
      put64(extra, e.storedSize);
    }
    if (offset64) put64(extra, e.offset);
  }
  if (!e.isFolder) extra += aesExtra();
  QByteArray h;
  put32(h, 0x02014b50);
  put16(h, (3 << 8) | 63);  // made on Unix
  h += commonHeader(e, sizes64, int(extra.size()));
  put16(h, 0);  // comment
  put16(h, 0);  // disk
  put16(h, 0);  // internal attributes
  put32(h, e.isFolder ? ((040755u << 16) | 0x10) : (0100600u << 16));
  put32(h, offset64 ? kMax32 : quint32(e.offset));
  return h + e.name + extra;
}

QByteArray endRecords(quint64 entries, quint64 directoryOffset, quint64 directorySize) {
  QByteArray out;
  const bool zip64 = entries >= 0xFFFF || directoryOffset >= kMax32 || directorySize >= kMax32;
  if (zip64) {
    const quint64 recordOffset = directoryOffset + directorySize;
    put32(out, 0x06064b50);
    put64(out, 44);
    put16(out, (3 << 8) | 63);
    put16(out, 45);
    put32(out, 0);
    put32(out, 0);
    put64(out, entries);
    put64(out, entries);
    put64(out, directorySize);
    put64(out, directoryOffset);
    put32(out, 0x07064b50);
    put32(out, 0);
    put64(out, recordOffset);
    put32(out, 1);
  }
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, zip64 ? 0xFFFF : quint32(entries));
  put16(out, zip64 ? 0xFFFF : quint32(entries));
  put32(out, zip64 ? kMax32 : quint32(directorySize));
  put32(out, zip64 ? kMax32 : quint32(directoryOffset));
  put16(out, 0);
  return out;
}

// A file's salt and the keys derived from it and the password. The
// derivation (a thousand rounds of the hash) costs more than writing a
// picture of a few hundred kilobytes, so the keys of the next files are
// derived on other threads while one file is written.
struct FileKeys {
  unsigned char salt[kSaltSize];
  unsigned char keys[2 * kKeySize + kVerifierSize];
  bool ok = false;

  void clear() { OPENSSL_cleanse(keys, sizeof keys); }
};

class KeysAhead {
 public:
  KeysAhead(const QByteArray& password, size_t files) : password_(password), pending_(files) {
    for (size_t i = 0; i < std::min(files, kAhead); ++i) start(i);
  }
  ~KeysAhead() {
    for (std::future<FileKeys>& keys : pending_)
      if (keys.valid()) keys.get().clear();
  }
  KeysAhead(const KeysAhead&) = delete;
  KeysAhead& operator=(const KeysAhead&) = delete;

  // The next file's keys, in the order of the files.
  FileKeys next() {
    const size_t i = taken_++;
    if (i + kAhead < pending_.size()) start(i + kAhead);
    return pending_[i].get();
  }

 private:
  static constexpr size_t kAhead = 6;

  void start(size_t i) {
    pending_[i] = std::async(std::launch::async, [this] {
      FileKeys k;
      k.ok = RAND_bytes(k.salt, kSaltSize) == 1 &&
             PKCS5_PBKDF2_HMAC_SHA1(password_.constData(), int(password_.size()), k.salt, kSaltSize, kIterations,
                                    int(sizeof k.keys), k.keys) == 1;
      return k;
    });
  }

  const QByteArray password_;
  std::vector<std::future<FileKeys>> pending_;
  size_t taken_ = 0;
};

class ArchiveWriter {
 public:
  explicit ArchiveWriter(const QString& path) : out_(path) {}

  // The temporary file is the owner's only from its first byte (a new
  // QSaveFile would take the umask's 0644). Unbuffered: a write the disk
  // takes only in part fails here, where a buffered flush would let it pass.
  bool open() {
    return noted([&] {
      return out_.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
             out_.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    });
  }

  bool writeFolder(Entry& e) {
    e.offset = written_;
    return put(localHeader(e));
  }

  // Salt, verifier, the file encrypted chunk by chunk, the code. On failure
  // `fault` (its text empty when errorText tells it).
  bool writeFile(Entry& e, const FileKeys& derived, Fault* fault) {
    e.offset = written_;
    e.storedSize = e.size + kSaltSize + kVerifierSize + kMacSize;
    QFile in(e.diskPath);
    ChunkPipeline::Read read;
    errno = 0;
    if (e.reader) {
      read = e.reader->read;
    } else if (in.open(QIODevice::ReadOnly)) {
      read = [fd = in.handle()](char* buffer, qint64 count, qint64 offset) -> qint64 {
        const ssize_t r = ::pread(fd, buffer, size_t(count), off_t(offset));
        return r < 0 ? -1 : qint64(r);
      };
    } else {
      *fault = {failedCallText(errno, QStringLiteral("読み込めません。")), true};
      return false;
    }
    const unsigned char* salt = derived.salt;
    const unsigned char* keys = derived.keys;
    MacContext mac;
    if (!derived.ok || !mac.init(keys + kKeySize, kKeySize)) {
      fault->text = QStringLiteral("暗号化の準備ができません。");
      return false;
    }
    if (!put(localHeader(e)) || !put(QByteArray(reinterpret_cast<const char*>(salt), kSaltSize)) ||
        !put(QByteArray(reinterpret_cast<const char*>(keys + 2 * kKeySize), kVerifierSize)))
      return false;
    // The data goes in at its place behind what was put so far.
    if (!noted([&] { return out_.flush(); })) return false;
    ChunkPipeline chunks(std::move(read), out_.handle(), written_, keys, mac);
    if (!chunks.run(e.size, fault)) return false;
    written_ += e.size;
    if (!noted([&] { return out_.seek(qint64(written_)); })) return false;
    unsigned char code[EVP_MAX_MD_SIZE];
    size_t codeLength = 0;
    if (EVP_MAC_final(mac.ctx.get(), code, &codeLength, sizeof code) != 1) {
      fault->text = QStringLiteral("暗号化できません。");
      return false;
    }
    return put(QByteArray(reinterpret_cast<const char*>(code), kMacSize));
  }

  bool finish(const std::vector<Entry>& entries) {
    const quint64 directoryOffset = written_;
    QByteArray directory;
    for (const Entry& e : entries) directory += centralHeader(e);
    return put(directory) && put(endRecords(entries.size(), directoryOffset, quint64(directory.size()))) &&
           noted([&] { return commitWhole(out_); });
  }

  QString errorText() const { return failedCallText(failure_, QStringLiteral("書き込めません。")); }

 private:
  bool put(const QByteArray& bytes) {
    if (!noted([&] { return out_.write(bytes) == bytes.size(); })) return false;
    written_ += quint64(bytes.size());
    return true;
  }
  // Runs a call on the archive and keeps the errno it left when it failed,
  // for errorText: none from a call that failed without one.
  template <class Call>
  bool noted(const Call& call) {
    errno = 0;
    const bool ok = call();
    if (!ok) failure_ = errno;
    return ok;
  }

  QSaveFile out_;
  quint64 written_ = 0;
  int failure_ = 0;
};

}  // namespace

bool writeStoredAesArchive(const QString& path, const QList<ArchiveInput>& inputs, const QByteArray& password,
                           QString* error, QString* failedPath) {
  std::vector<Entry> entries;
  QHash<QByteArray, size_t> byName;
  for (const ArchiveInput& input : inputs) {
    Entry e;
    e.diskPath = input.diskPath;
    e.reader = input.reader;
    e.isFolder = input.isFolder;
    e.name = (input.entryName + (input.isFolder ? "/" : "")).toUtf8();
    const QFileInfo info(input.diskPath);
    e.size = input.isFolder ? 0 : quint64(input.reader ? input.reader->size : info.size());
    setDosTime(e, info.lastModified());
    if (auto it = byName.constFind(e.name); it != byName.cend()) {
      if (!e.isFolder) entries[*it] = e;  // a folder is added once; a file replaces the earlier one
      continue;
    }
    byName.insert(e.name, entries.size());
    entries.push_back(e);
  }
  ArchiveWriter writer(path);
  failedPath->clear();
  if (!writer.open()) {
    *error = writer.errorText();
    return false;
  }
  const auto files = std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.isFolder; });
  KeysAhead keys(password, size_t(files));
  for (Entry& e : entries) {
    Fault fault;
    bool ok;
    if (e.isFolder) {
      ok = writer.writeFolder(e);
    } else {
      FileKeys derived = keys.next();
      ok = writer.writeFile(e, derived, &fault);
      derived.clear();
    }
    if (!ok) {
      *error = fault.text.isEmpty() ? writer.errorText() : fault.text;
      // A file that cannot be read is named; a failed write is the archive's.
      if (fault.reading) *failedPath = e.diskPath;
      return false;
    }
  }
  if (!writer.finish(entries)) {
    *error = writer.errorText();
    return false;
  }
  return true;
}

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
