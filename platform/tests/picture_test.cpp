#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <vector>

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

// A phone keeps a photo taken upright as landscape pixels with a note to
// turn them: the screens and the printed sheets read it upright, the top of
// the car at the top, also when it is read smaller than it was taken.
TEST(PictureTest, APhonesPhotoTakenUprightIsReadUpright) {
  const QString folder = testsupport::testFolder();
  const QColor sky(40, 90, 200), ground(200, 40, 40);
  auto upright = [&](QSize size) {
    // Indexed, so that the phone's 48 megapixels take little memory here.
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable({sky.rgb(), ground.rgb()});
    image.fill(0);
    for (int y = size.height() / 2; y < size.height(); ++y) std::fill_n(image.scanLine(y), size.width(), uchar(1));
    return image;
  };
  const struct {
    const char* what;
    QString path;
    QSizeF box;  // the printed frame in twips, read at 300 dpi; empty: no frame
    QSize size;
  } cases[] = {
      {"a small photo", testsupport::writePhonePhoto(folder + "/small.jpg", upright(QSize(60, 80))), {}, QSize(60, 80)},
      {"a photo of 48 megapixels", testsupport::writePhonePhoto(folder + "/large.jpg", upright(QSize(6000, 8000))),
       {}, QSize(2631, 3508)},
      {"a photo of 48 megapixels in a wide frame", folder + "/large.jpg", QSizeF(2880, 1440), QSize(225, 300)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray before = hashOf(c.path);
    // The screens read it whole, the printed sheets for their frame.
    std::vector<QImage> reads{report::readImageFile(c.path, c.box, c.box.isEmpty() ? 0 : 300)};
    if (c.box.isEmpty()) reads.push_back(readPicture(c.path));
    for (const QImage& read : reads) {
      EXPECT_EQ(read.size(), c.size);
      EXPECT_TRUE(nearColour(read.pixelColor(read.width() / 2, read.height() / 8), sky)) << "not upright";
      EXPECT_TRUE(nearColour(read.pixelColor(read.width() / 2, read.height() * 7 / 8), ground)) << "not upright";
    }
    EXPECT_EQ(hashOf(c.path), before) << "the photo's file is left as it is";
  }
}

// A sound picture of a kind that can only be read whole (a TIFF, a BMP) and
// that whole takes more memory than one picture may is refused; it is told
// apart from a file that is no picture, so the clerk learns why.
TEST(PictureTest, APictureTooLargeToReadIsToldApartFromOneThatIsNone) {
  const QString folder = testsupport::testFolder();
  testsupport::writeFile(folder + "/text.bmp", "not a picture at all\n");
  const struct {
    const char* what;
    QString path;
    QSize tooLarge;  // invalid: not too large
  } cases[] = {
      {"a bitmap of 33.6 megapixels", testsupport::writeBitmap(folder + "/huge.bmp", QSize(7000, 4800)),
       QSize(7000, 4800)},
      {"a bitmap just small enough", testsupport::writeBitmap(folder + "/fits.bmp", QSize(5792, 5792)), QSize()},
      {"a photo of 48 megapixels, read smaller", testsupport::writeLargePhoto(folder + "/large.jpg"), QSize()},
      {"a small TIFF", testsupport::writePicture(folder + "/scan.tif", Qt::red, "TIF"), QSize()},
      {"text named .bmp", folder + "/text.bmp", QSize()},
      {"no file", folder + "/missing.bmp", QSize()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pictureTooLargeToRead(c.path), c.tooLarge);
    if (c.tooLarge.isValid()) EXPECT_TRUE(readPicture(c.path).isNull());
  }
  EXPECT_FALSE(readPicture(folder + "/fits.bmp").isNull());
}
