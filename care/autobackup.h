#pragma once
// The automatic backup generations: "ドルカ53.bk00" (newest) to
// "ドルカ53.bk<Backup>" in the registry's `BackUpCompel` folder. A new
// generation is written under a temporary name first; only when it is
// complete do the older ones move up, so a failed run loses none.
#include <QString>

#include <optional>

namespace care {

// "ドルカ53.bk" and the number with at least two digits.
QString generationName(qint64 number);
// Registry `Backup` as the number of older generations kept; nullopt when it
// is not a number (the newest generation then takes the new entries).
std::optional<qint64> generationCount(const QString& text);

class AutoBackup {
 public:
  // Start checks, then one run. Returns when the program should end.
  void run();
  // One run: marker, new archive, rotation ("ファイル保存").
  void fileSave();

 private:
  void back_del(const QString& folder, qint64 count);
  void copy_chk(const QString& folder, qint64 count);
};

}  // namespace care
