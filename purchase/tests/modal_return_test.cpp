// The purchase screen's modal windows give the activation back to the screen
// when they close: the box the screen sends the focus to next is entered for
// real, and the box left runs its leave rule.
#include <QApplication>

#include <functional>

#include "common/openfile.h"
#include "purchase/picturewindowview.h"
#include "purchase/purchaselookup_view.h"
#include "purchase/tests/fixture.h"

namespace purchasetest {
namespace {

class ModalReturnTest : public PurchaseDbTest {};

TEST_F(ModalReturnTest, EveryWindowOfThePurchaseScreenGivesTheActivationBack) {
  const struct {
    const char* name;
    std::function<void()> open;
  } windows[] = {
      {"lookup",
       [] {
         pickers::pickContext().Win_Mode = QStringLiteral("siire");
         purchase::showPurchaseLookup();
       }},
      {"pictures",
       [] {
         purchase::PictureWindowHost host;
         host.stockNumber = [] { return QStringLiteral("500001"); };
         host.pictureName = [] { return QString(); };
         host.handBack = [](const QString&, const QString&) {};
         host.clearScreenPicture = [] {};
         purchase::PictureWindowView(host).exec();
       }},
      {"open-file dialog",
       [] {
         common::OpenFileRequest request;
         request.filters = {{QStringLiteral("JPG(*.jpg)"), QStringLiteral("*.jpg")}};
         request.folder = testsupport::testFolder();
         common::openFileDialogChooser(QApplication::activeWindow())(request);
       }},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    testsupport::expectModalReturn(w.open);
  }
}

}  // namespace
}  // namespace purchasetest
