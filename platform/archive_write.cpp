// Writing zip archives: add or replace entries, compression, AES-256.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "platform/archive.h"
#include "platform/archive_zip.h"

namespace platform {
namespace {

using archive_detail::ZipHandle;
using archive_detail::zipErrorText;

// Joins the describeFailure pair (what failed, the path in native separators) with `detail` as a
// further line; an empty `detail`, as checkInputs passes, leaves a trailing newline.
QString failureText(const QString& what, const QString& path, const QString& detail) {
  return archive_detail::describeFailure(what, QDir::toNativeSeparators(path)) + "\n" + detail;
}

// Copies the disk file's modification time, in whole seconds, onto entry `index`; false when
// libzip refuses it. Reader inputs also take their time from `diskPath`.
bool setMtime(zip_t* zip, zip_int64_t index, const QString& diskPath) {
  const qint64 mtime = QFileInfo(diskPath).lastModified().toSecsSinceEpoch();
  return zip_file_set_mtime(zip, index, static_cast<time_t>(mtime), 0) == 0;
}

// A folder is stored under its name with a trailing "/", so that name is looked up first: a folder
// the archive already holds gives back its index rather than being added a second time.
zip_int64_t addFolder(zip_t* zip, const ArchiveInput& input) {
  const QByteArray dirName = (input.entryName + "/").toUtf8();
  const zip_int64_t existing = zip_name_locate(zip, dirName.constData(), ZIP_FL_ENC_UTF_8);
  if (existing >= 0) return existing;
  return zip_dir_add(zip, input.entryName.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
}

// A file read through its reader, for libzip, which reads it while the
// archive is written.
struct ReaderSource {
  std::shared_ptr<const ArchiveReader> reader;
  time_t mtime = 0;
  // Position of the next read, reset on each open so libzip can read the file again from its
  // start.
  qint64 offset = 0;
  // Keeps the last failure so ZIP_SOURCE_ERROR can hand it to libzip.
  zip_error_t error{};
};

// libzip's callback for a reader input; `state` belongs to the source from creation until
// ZIP_SOURCE_FREE deletes it.
zip_int64_t readerSourceCall(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* s = static_cast<ReaderSource*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      s->offset = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      // A request is capped at 1 GiB so it fits the reader's qint64 length; a 4 GiB request reads
      // at most 1 GiB and libzip asks again.
      const qint64 n = s->reader->read(static_cast<char*>(data),
                                       qint64(std::min<zip_uint64_t>(length, zip_uint64_t(1) << 30)), s->offset);
      if (n < 0) {
        zip_error_set(&s->error, ZIP_ER_READ, 0);
        return -1;
      }
      s->offset += n;
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    // Reports the reader's size and the disk file's time as valid, so libzip knows the entry's
    // length before reading.
    case ZIP_SOURCE_STAT: {
      zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &s->error);
      if (!st) return -1;
      zip_stat_init(st);
      st->size = zip_uint64_t(s->reader->size);
      st->mtime = s->mtime;
      st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&s->error);
      delete s;
      return 0;
    // Only these commands are declared; any other reaching the callback falls to the default and
    // fails with ZIP_ER_OPNOTSUPP.
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// Without a reader, libzip reads the disk file itself; with one, a function source owns a new
// ReaderSource. A source that was never created never gets ZIP_SOURCE_FREE, so its state is freed
// here.
zip_source_t* sourceOf(zip_t* zip, const ArchiveInput& input) {
  if (!input.reader) return zip_source_file(zip, QFile::encodeName(input.diskPath).constData(), 0, -1);
  auto* state = new ReaderSource{input.reader, time_t(QFileInfo(input.diskPath).lastModified().toSecsSinceEpoch())};
  zip_error_init(&state->error);
  zip_source_t* source = zip_source_function(zip, readerSourceCall, state);
  if (!source) {
    zip_error_fini(&state->error);
    delete state;
  }
  return source;
}

// ZIP_FL_OVERWRITE makes a later input of a name replace the earlier entry. Only a failed add
// leaves the source with the caller; once added, the archive owns it, so the later failures return
// without freeing.
zip_int64_t addFile(zip_t* zip, const ArchiveInput& input, const ArchiveWriteOptions& options) {
  zip_source_t* source = sourceOf(zip, input);
  if (!source) return -1;
  const zip_int64_t index = zip_file_add(zip, input.entryName.toUtf8().constData(), source,
                                         ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return -1;
  }
  // Level 0 stores; levels 1 to 9 deflate at that level, e.g. 6 gives deflate at 6.
  const zip_int32_t method = options.level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
  if (zip_set_file_compression(zip, index, method, static_cast<zip_uint32_t>(options.level)) != 0)
    return -1;
  if (!options.password.isEmpty() &&
      zip_file_set_encryption(zip, index, ZIP_EM_AES_256, options.password.toUtf8().constData()) != 0)
    return -1;
  return index;
}

// Everything is checked before the archive is opened, so bad inputs never leave a half-written
// archive. Reader inputs need only exist; others must also match their folder flag.
ArchiveResult checkInputs(const QList<ArchiveInput>& inputs, const ArchiveWriteOptions& options) {
  if (inputs.isEmpty()) return ArchiveResult::failure("圧縮するファイルがありません。");
  if (options.level < 0 || options.level > 9)
    return ArchiveResult::failure(QString("圧縮レベル %1 は使用できません。").arg(options.level));
  if (!options.password.isEmpty() && !zip_encryption_method_supported(ZIP_EM_AES_256, 1))
    return ArchiveResult::failure("AES 暗号化を使用できません。");
  for (const ArchiveInput& input : inputs) {
    const QFileInfo info(input.diskPath);
    if (!info.exists() || (!input.reader && info.isDir() != input.isFolder))
      return ArchiveResult::failure(failureText("ファイルが見つかりません。", input.diskPath, ""));
  }
  return {};
}

}  // namespace

// Gathers every entry below `folder`, hidden and system ones included, named `prefix` plus the
// relative path: "data/" and folder/a/b.txt give "data/a/b.txt". Sorting by name puts a folder
// before its contents, since "a" sorts before "a/b".
QList<ArchiveInput> folderInputs(const QString& folder, const QString& prefix) {
  QList<ArchiveInput> inputs;
  const QDir root(folder);
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    inputs.append({info.filePath(), prefix + root.relativeFilePath(info.filePath()), info.isDir(), nullptr});
  }
  std::sort(inputs.begin(), inputs.end(),
            [](const ArchiveInput& a, const ArchiveInput& b) { return a.entryName < b.entryName; });
  return inputs;
}

ArchiveResult zipAdd(const QString& archivePath, const QList<ArchiveInput>& inputs,
                     const ArchiveWriteOptions& options) {
  if (ArchiveResult checked = checkInputs(inputs, options); !checked) return checked;
  // Any other case, an existing archive or a compressed one, goes through libzip below.
  if (!options.password.isEmpty() && options.level == 0 && !QFileInfo::exists(archivePath)) {
    // A new stored archive with a password, as the backup makes: written here
    // with fast encryption.
    QString error, failedPath;
    if (!archive_detail::writeStoredAesArchive(archivePath, inputs, options.password.toUtf8(), &error,
                                               &failedPath))
      return ArchiveResult::failure(failedPath.isEmpty()
                                        ? failureText("書庫を書き込めません。", archivePath, error)
                                        : failureText("書庫に追加できません。", failedPath, error));
    // writeStoredAesArchive's new file is made owner-only after the rename.
    QFile::setPermissions(archivePath, QFile::ReadOwner | QFile::WriteOwner);
    return {};
  }
  // An archive updated is owner-only before libzip copies its mode to the
  // temporary file it writes the new one into.
  if (QFileInfo::exists(archivePath)) QFile::setPermissions(archivePath, QFile::ReadOwner | QFile::WriteOwner);
  ZipHandle zip;
  QString error;
  if (!zip.open(archivePath, ZIP_CREATE, &error))
    return ArchiveResult::failure(failureText("書庫を開けません。", archivePath, error));
  for (const ArchiveInput& input : inputs) {
    const zip_int64_t index =
        input.isFolder ? addFolder(zip.get(), input) : addFile(zip.get(), input, options);
    // The first failure returns at once; the ZipHandle then discards every change, leaving the
    // archive on disk as it was.
    if (index < 0 || !setMtime(zip.get(), index, input.diskPath))
      return ArchiveResult::failure(
          failureText("書庫に追加できません。", input.diskPath, zipErrorText(zip.get())));
  }
  if (!zip.close(&error))
    return ArchiveResult::failure(failureText("書庫を書き込めません。", archivePath, error));
  // Applies owner-only mode again to the finished archive in whatever mode close left it.
  QFile::setPermissions(archivePath, QFile::ReadOwner | QFile::WriteOwner);
  return {};
}

}  // namespace platform
