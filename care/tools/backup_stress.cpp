// Stress run of the backup against a live writer: a second process commits
// into the main database without pause while 20 backups are taken (manual
// ones and automatic generations in turn). Every archive's databases must
// pass integrity_check and hold the state of one commit. Not part of the
// test suite: run `backup_stress [backups]` by hand; it prints one line per
// archive and a summary, and ends with 0 only when every archive is sound.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include "care/autobackup.h"
#include "care/backuprestore.h"
#include "care/tools/livewriter.h"
#include "platform/archive.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "schema/fixtures.h"

namespace {

void set(const QString& key, const QString& value) { platform::saveSetting("KTW", "Dolka53", key, value); }

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir work(QDir::tempPath() + "/backup-stress-XXXXXX");
  qputenv("DOLKA_SETTINGS_ROOT", QFile::encodeName(work.path() + "/settings"));
  QCoreApplication app(argc, argv);
  const int backups = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  const QString data = work.path() + "/data", generations = work.path() + "/Compel";
  QDir().mkpath(data);
  QDir().mkpath(generations);
  const QString password = "stress pass\"1";
  for (const auto& [key, value] : std::initializer_list<std::pair<QString, QString>>{
           {"Ver", "5.3"}, {"Rel", "251110"}, {"ClientName", "stress"}, {"AppPrgPath", work.path()},
           {"AppDatPath", data}, {"HanPathName", data + "/dolka5.mdb"}, {"HanYotPathName", data + "/dolka5yot.mdb"},
           {"BackupTmpPath", work.path() + "/tmp"}, {"BackUpCompel", generations}, {"Backup", "3"},
           {"ZipPassword", password}})
    set(key, value);
  schema::fixtures::makeDatabase(data + "/dolka5.mdb", schema::DatabaseKind::Main);
  schema::fixtures::makeDatabase(data + "/dolka5yot.mdb", schema::DatabaseKind::Schedule);
  livewriter::seed(data + "/dolka5.mdb");
  QStringList boxes;
  platform::setMsgBoxResponder([&](const platform::MsgBoxCall& call) {
    boxes << call.text;
    return call.defaultAnswer();
  });

  int sound = 0;
  QElapsedTimer timer;
  timer.start();
  livewriter::Writer writer(data + "/dolka5.mdb");
  for (int i = 0; i < backups; ++i) {
    boxes.clear();
    QString archive;
    QElapsedTimer one;
    one.start();
    if (i % 2 == 0) {
      archive = work.path() + QString("/ドルカ53_%1.bks").arg(i, 2, 10, QChar('0'));
      care::BackupRestore().backup([&](const QString&) -> std::optional<QString> { return archive; });
    } else {
      care::AutoBackup().fileSave();
      archive = generations + "/" + care::generationName(0);
    }
    const qint64 ms = one.elapsed();
    const QString out = work.path() + QString("/out%1").arg(i);
    QString fault;
    if (!platform::zipExtract(archive, out, password)) fault = "archive does not extract";
    else if (QString f = livewriter::commitStateFault(out + "/dolka5.mdb"); !f.isEmpty()) fault = "main: " + f;
    else if (QString f = livewriter::commitStateFault(out + "/dolka5yot.mdb"); !f.startsWith("rows of"))
      fault = "schedule: " + f;  // holds no writer rows; only its check counts
    const bool completed = i % 2 == 1 ? boxes.isEmpty() : boxes == QStringList{"バックアップは完了しました。\r\n" + archive};
    if (!completed) fault += " boxes: " + boxes.join(" | ");
    if (fault.isEmpty()) ++sound;
    std::printf("%2d %-10s %5lld ms  %s\n", i + 1, i % 2 ? "automatic" : "manual", ms,
                fault.isEmpty() ? "sound, one commit" : fault.toLocal8Bit().constData());
    QDir(out).removeRecursively();
  }
  const bool writerOk = writer.stop();
  std::printf("%d of %d archives sound; writer made %lld commits %s; %lld ms in all\n", sound, backups,
              writer.commits(), writerOk ? "without an error" : "and FAILED", timer.elapsed());
  return sound == backups && writerOk ? 0 : 1;
}
