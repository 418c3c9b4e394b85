#include "platform/ioerror.h"

#include <QtGlobal>

#include <cerrno>

#include "platform/dberror.h"

namespace platform {

QString ioErrorText(int code) {
  switch (code) {
    case ENOSPC:
    case EDQUOT: return dbErrorText(dberr::DiskFull);
    case ENOENT: return QStringLiteral("ファイルが見つかりません。");
    case ENOTDIR: return QStringLiteral("フォルダが見つかりません。");
    case EACCES:
    case EPERM: return QStringLiteral("アクセスが拒否されました。");
    case EROFS: return QStringLiteral("読み取り専用のため書き込めません。");
    case EIO: return QStringLiteral("ディスクの読み書きでエラーが発生しました。");
    case EFBIG: return QStringLiteral("ファイルが大きすぎます。");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます。");
    default: return qt_error_string(code);
  }
}

}  // namespace platform
