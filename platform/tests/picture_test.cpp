#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include "platform/picture.h"
#include "platform/report/item.h"
#include "testsupport/testsupport.h"

using namespace platform;

namespace {

QByteArray hashOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

bool nearColour(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
}

}  // namespace

// A phone's photo of more pixels than one image may take at its full size is
// read at the size of a full page, its proportions and colour kept, and its
// file is left as it was; anything that is no picture still reads as none.
TEST(PictureTest, ALargePhotoIsReadAtAPagesSizeAndWhatIsNoPictureAsNone) {
  const QString folder = testsupport::testFolder();
  const QColor blue(40, 90, 200);
  const QString large = testsupport::writeLargePhoto(folder + "/large.jpg", blue);
  ASSERT_TRUE(QImageReader(large).read().isNull()) << "the photo is no longer too large to read whole";
  const QByteArray before = hashOf(large);

  testsupport::writeFile(folder + "/text.jpg", "not a picture at all\n");
  testsupport::writeFile(folder + "/broken.jpg", QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + QByteArray(500, 'x'));
  const struct {
    const char* what;
    QString path;
    QSize size;  // 0 × 0: no picture
  } cases[] = {
      {"a photo of 48 megapixels", large, QSize(3508, 2631)},
      {"a small picture", testsupport::writePicture(folder + "/small.png", Qt::red), QSize(8, 6)},
      // The picture dialogs offer TIF beside JPG.
      {"a TIFF", testsupport::writePicture(folder + "/scan.tif", Qt::red, "TIF"), QSize(8, 6)},
      {"a picture as large as a page", testsupport::writePicture(folder + "/page.jpg", Qt::red, "JPG", QSize(3508, 2480)),
       QSize(3508, 2480)},
      {"text named .jpg", folder + "/text.jpg", QSize(0, 0)},
      {"a broken JPEG", folder + "/broken.jpg", QSize(0, 0)},
      {"no file", folder + "/missing.jpg", QSize(0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage read = readPicture(c.path);
    EXPECT_EQ(read.size(), c.size);
    // The printed sheets read their pictures the same way.
    EXPECT_EQ(report::readImageFile(c.path).size(), c.size);
  }
  EXPECT_TRUE(nearColour(readPicture(large).pixelColor(1000, 1000), blue));
  // A box smaller than the page bounds it further.
  EXPECT_EQ(report::readImageFile(large, QSizeF(1440, 1440), 300).size(), QSize(300, 225));
  EXPECT_EQ(hashOf(large), before) << "the photo's file is left as it is";
}
