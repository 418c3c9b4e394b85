/*
 * Turns the errno code of a failed file or folder call into the Japanese message the user sees,
 * through one switch. Codes that mean the same thing to the user share one message.
 */
#include "platform/ioerror.h"

#include <cerrno>

#include "platform/dberror.h"

namespace platform {

QString ioErrorText(int code) {
  switch (code) {
    // A full disk and a spent quota both take the database layer's disk-full text, so either path
    // reports the problem in the same words.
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
    case EEXIST: return QStringLiteral("同じ名前のファイルが既にあります。");
    case EISDIR: return QStringLiteral("フォルダのためファイルとして使えません。");
    case ENOTEMPTY: return QStringLiteral("フォルダが空ではありません。");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ファイルは使用中です。");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます。");
    case ENOMEM: return QStringLiteral("メモリが不足しています。");
    case EXDEV: return QStringLiteral("別のドライブへは移動できません。");
    case ELOOP: return QStringLiteral("リンクが多すぎるか、循環しています。");
    case ENXIO:
    case ENODEV: return QStringLiteral("装置が見つかりません。");
    case ESTALE:
    case ETIMEDOUT:
    case ENOTCONN:
    case ECONNRESET:
    case ECONNREFUSED:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH: return QStringLiteral("ネットワーク上のドライブに接続できません。");
    // Any code not named above, zero included, is shown with its number so that the cause can
    // still be looked up.
    default: return QStringLiteral("システムエラーが発生しました。（エラー番号 %1）").arg(code);
  }
}

}  // namespace platform
