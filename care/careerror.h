#pragma once
// Errors of the data-care procedures, with the classic error numbers that
// their messages and rules use (53 file not found, 58 file already exists,
// 61 disk full, 75 path/file access error, 76 path not found).
#include <QString>

namespace care {

struct CareError {
  // The number of a write the disk had no room for.
  static constexpr int kDiskFull = 61;

  int number;
  QString description;

  static CareError fileNotFound(const QString& path);
  static CareError fileExists(const QString& path);
  static CareError accessError(const QString& path);
  static CareError pathNotFound(const QString& path);
  // A file that could not be written, with the reason (errno `code`): 61 on
  // a full disk, else 75.
  static CareError writeFailed(const QString& path, int code);
  // A file or folder that could not be read, with the reason (errno `code`): 75.
  static CareError readFailed(const QString& path, int code);
  // An existing folder the procedure refuses to work in (75), the reason
  // (a sentence of its own) before the path.
  static CareError folderRefused(const QString& reason, const QString& path);
};

// The procedure's error box: number, CR, description; titled
// "<procedure> ﾌﾟﾛｼｰｼﾞｬｰ".
void showProcedureError(const QString& procedure, const CareError& error);
// The same with the step that failed before the number ("<step> <number>").
void showProcedureError(const QString& procedure, const QString& step, const CareError& error, int icon = 0);

}  // namespace care
