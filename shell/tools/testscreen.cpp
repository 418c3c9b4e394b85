// A tiny framed screen for the menu's end-to-end test. Copied into the
// test's program folder under a program key of the menu, it makes the start
// checks of that key, shows its window, and ends through its end button:
// Rreturn := "Menu" and the menu is asked to show itself again.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "common/frame.h"
#include "platform/forms.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString key = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  platform::forms::FormSpec spec;
  spec.name = "Form1";
  spec.caption = key;
  spec.width = 3000;
  spec.height = 1500;
  platform::forms::Form form(spec);
  common::FrameVariant variant = common::menuScreenVariant();
  variant.geometry = false;
  common::Frame frame(form, key, variant);
  if (!frame.start()) return 1;
  frame.finishLoad();
  form.show();
  QTimer::singleShot(200, &frame, &common::Frame::endSave);
  return app.exec();
}
