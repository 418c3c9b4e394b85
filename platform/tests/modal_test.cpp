// Every modal window of the platform gives the activation back to the window
// it was opened over when it closes, so that the box the caller sends the
// focus to next is entered for real and the box left runs its leave rule.
#include <gtest/gtest.h>

#include <QApplication>

#include <functional>

#include "platform/forms_pickwindow.h"
#include "platform/msgbox.h"
#include "platform/report/output.h"
#include "platform/report/pagemodel.h"
#include "platform/report/preview.h"
#include "testsupport/testsupport.h"

namespace {

class EmptyPickWindow : public platform::forms::PickWindow {
 public:
  EmptyPickWindow()
      : PickWindow(platform::forms::pickWindowForm("窓", "窓", 3000, 2000, QRect(120, 120, 2000, 375), "見出し")) {
    form().setKeyPreview([this](int key, Qt::KeyboardModifiers) {
      if (key == 27) form().unload();
      return key == 27;
    });
  }

 protected:
  void load() override {}
};

platform::report::PageModel onePage() {
  platform::report::PageModel model;
  model.pages.emplace_back();
  return model;
}

}  // namespace

TEST(ModalWindows, GiveTheActivationBackWhenTheyClose) {
  const struct {
    const char* name;
    std::function<void()> open;
  } windows[] = {
      {"message box",
       [] {
         platform::setMsgBoxResponder(nullptr);
         platform::msgBox(QStringLiteral("確認"));
         platform::setMsgBoxResponder(
             [](const platform::MsgBoxCall& call) { return testsupport::msgBoxes().answer(call); });
       }},
      {"pick-up window", [] { EmptyPickWindow().exec(); }},
      {"preview", [] { platform::report::showPreview(onePage(), QApplication::activeWindow()); }},
      {"printer choice",
       [] { platform::report::printReport(onePage(), true, QApplication::activeWindow()); }},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    const testsupport::ModalReturn seen = testsupport::closeModalOver(w.open);
    EXPECT_TRUE(seen.opened);
    EXPECT_TRUE(seen.ownerActive);
    EXPECT_TRUE(seen.firstBoxLeft);
    EXPECT_TRUE(seen.secondBoxEntered);
  }
}
