// These run a second time with the screen scaled by a fraction
// (QT_SCALE_FACTOR=1.25, a laptop at 125 %), where a form's logical pixels
// fall between the screen's; at whole scales they are skipped.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cmath>

#include "platform/forms.h"

using namespace platform::forms;

namespace {

bool fractionalScale(const QWidget& w) { return w.devicePixelRatioF() != std::floor(w.devicePixelRatioF()); }

// Whether column x of `image` holds a dark pixel between rows `top` and `bottom`.
bool darkColumn(const QImage& image, int x, int top, int bottom) {
  for (int y = top; y < bottom; ++y)
    if (qGray(image.pixel(x, y)) < 96) return true;
  return false;
}

}  // namespace

// A picture box and a boxed label keep all four lines of their border
// wherever they start on the screen's pixels: at 125 % the right line of a
// box at a left of 174 pixels was not drawn.
TEST(ScaledScreen, BoxesKeepTheirWholeBorderAtEveryPlace) {
  for (const Kind kind : {Kind::Picture, Kind::Label}) {
    for (int left = 172; left < 176; ++left) {
      FormSpec spec;
      spec.name = "Form1";
      spec.width = 6000;
      spec.height = 3000;
      spec.controls.push_back(control("Image1", kind, left * 15, 300, 1905, 1185));
      Form form(spec);
      auto* box = form.control<QLabel>("Image1");
      ASSERT_TRUE(box);
      box->setFrameShape(QFrame::Box);
      form.show();
      if (!fractionalScale(form)) GTEST_SKIP() << "the screen is not scaled by a fraction";
      const QImage image = form.grab().toImage();
      const QRect onScreen(QPoint(int(std::ceil(box->x() * form.devicePixelRatioF())),
                                  int(std::ceil(box->y() * form.devicePixelRatioF()))),
                           QPoint(int(std::floor((box->x() + box->width()) * form.devicePixelRatioF())) - 1,
                                  int(std::floor((box->y() + box->height()) * form.devicePixelRatioF())) - 1));
      const int top = onScreen.top() + onScreen.height() / 4, bottom = onScreen.bottom() - onScreen.height() / 4;
      const auto seen = [&](int x) { return darkColumn(image, x, top, bottom); };
      const std::string where = "kind " + std::to_string(int(kind)) + ", left " + std::to_string(left);
      const auto near = [&](int x) { return seen(x - 1) || seen(x) || seen(x + 1); };
      EXPECT_TRUE(near(onScreen.left())) << "left line, " << where;
      EXPECT_TRUE(near(onScreen.right())) << "right line, " << where;
      EXPECT_FALSE(seen(onScreen.center().x())) << "inside, " << where;
    }
  }
}
