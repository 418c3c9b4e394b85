// Pictures that follow their record to another number keep the moment in
// their names, whatever the machine's zone makes of that moment.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <time.h>

#include "common/picturemove.h"
#include "platform/clock.h"
#include "testsupport/testsupport.h"

namespace {

// A name's moment is the time written in it: one the zone's clocks skip (the
// hour of a change to summer time, here and in the United States; a midnight
// in Chile) is still that moment, not the time of the move.
TEST(PictureMove, AFileKeepsTheMomentInItsNameInEveryZone) {
  const QByteArray kept = qgetenv("TZ");
  const bool hadZone = qEnvironmentVariableIsSet("TZ");
  platform::setFixedNow(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
  const QString folder = testsupport::testFolder() + "/pictures";
  for (const char* zone : {"Asia/Tokyo", "America/Los_Angeles", "America/Santiago"}) {
    qputenv("TZ", zone);
    ::tzset();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    std::vector<common::FollowedPicture> files;
    for (const char* name : {"500001_260308023000.jpg", "500001_260906000000.jpg", "500001_240229120000.jpg"}) {
      QFile file(folder + '/' + name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      files.push_back({folder, QString::fromLatin1(name)});
    }
    const common::PictureMove move = common::movePicturesToNumber(files, "500002", {});
    EXPECT_FALSE(move.failure) << zone;
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name).join(' ').toStdString(),
              "500002_240229120000.jpg 500002_260308023000.jpg 500002_260906000000.jpg")
        << zone;
  }
  platform::setFixedNow(QDateTime());
  if (hadZone) qputenv("TZ", kept);
  else qunsetenv("TZ");
  ::tzset();
}

}  // namespace
