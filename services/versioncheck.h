#pragma once
// The new-version check without its window: asks the maker's web folder for
// the published release and downloads the update package, or on request the
// full package, to the user's desktop. The window shows `look()` on its
// check button and unloads when `check` says so.
//
// A download is handed over only when its SHA-256 matches the published
// `<name>.sha256`; the work happens in a private folder beside the desktop
// copy, so the staging folder that other programs use is left alone.
#include <QString>

#include <optional>

namespace services {

class VersionCheck {
 public:
  enum class Mode { Update = 1, FullPackage = 2 };

  // What the check button shows: caption and colour (decimal BGR).
  struct Look {
    QString caption;
    qint64 bgr = 0;
    bool operator==(const Look&) const = default;
  };

  // The release files and the update package's prefix.
  static inline const QString kUpdateReleaseFile = QStringLiteral("v_chk35.txt");
  static inline const QString kFullReleaseFile = QStringLiteral("full_35.txt");
  static inline const QString kUpdatePrefix = QStringLiteral("upd_");
  static constexpr qint64 kMinimumPackageBytes = 50000;

  void setMode(Mode mode) { mode_ = mode; }
  Mode mode() const { return mode_; }
  // Mode_SetP: the mode's caption and colour on the button.
  void modeSet();
  const Look& look() const { return look_; }

  // The check (Command1_MouseUp); nothing but Mode_SetP for the right
  // button. True when the screen is to unload.
  bool check(bool rightButton);

  // The release text of a release file's bytes: its first line, trimmed.
  static QString releaseTextOf(const QByteArray& bytes);
  // The full package that a release text of full_35.txt names; nothing when
  // the text has no closing "*" or the name is no plain file name.
  static std::optional<QString> fullPackageName(const QString& releaseText);

 private:
  void show(const QString& caption, qint64 bgr);
  bool checkUpdate(const QString& releaseText);
  bool checkFullPackage(const QString& releaseText);
  // File_DownP; true when the screen is to unload.
  bool download(const QString& packageName);

  Mode mode_ = Mode::Update;
  Look look_;
};

}  // namespace services
