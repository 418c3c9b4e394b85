/*
 * Tests that showPictureIn always leaves a QLabel showing the image it was last given, or nothing
 * for a null image. This holds even after setPixmap or setText changed the label directly. Each
 * step runs in order against one label and checks the colour at its top-left pixel and its text.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <functional>

#include "common/pictureview.h"

namespace {

// A one-colour 4x3 image, so any pixel identifies which picture is shown.
QImage filled(const QColor& colour) {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

QColor shownColour(const QLabel& label) {
  // An invalid QColor stands for "no pixmap", the same value the steps use for no picture.
  return label.pixmap().isNull() ? QColor() : label.pixmap().toImage().pixelColor(0, 0);
}

}  // namespace

// The box shows what it was last given, also when the same picture comes
// again after the box was changed by other means.
TEST(PictureView, ThePictureBoxShowsEachPictureItIsGiven) {
  QLabel box;
  const QImage red = filled(Qt::red), blue = filled(Qt::blue);
  const struct {
    const char* step;
    std::function<void()> apply;
    QColor shown;  // invalid: no picture
    QString text;
  } steps[] = {
      {"a picture", [&] { common::showPictureIn(&box, red); }, QColor(Qt::red), {}},
      {"the same again", [&] { common::showPictureIn(&box, red); }, QColor(Qt::red), {}},
      {"another", [&] { common::showPictureIn(&box, blue); }, QColor(Qt::blue), {}},
      {"set by hand", [&] { box.setPixmap(QPixmap::fromImage(red)); }, QColor(Qt::red), {}},
      {"the one before the hand's", [&] { common::showPictureIn(&box, blue); }, QColor(Qt::blue), {}},
      {"none", [&] { common::showPictureIn(&box, QImage()); }, QColor(), {}},
      {"none again", [&] { common::showPictureIn(&box, QImage()); }, QColor(), {}},
      {"a text by hand", [&] { box.setText(QStringLiteral("画像なし")); }, QColor(), QStringLiteral("画像なし")},
      {"none after the text", [&] { common::showPictureIn(&box, QImage()); }, QColor(), {}},
      {"the first again", [&] { common::showPictureIn(&box, red); }, QColor(Qt::red), {}},
  };
  // The steps share one label, so each check depends on the state the steps before it left.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.apply();
    EXPECT_EQ(shownColour(box), s.shown);
    EXPECT_EQ(box.text(), s.text);
  }
}
