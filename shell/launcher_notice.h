#pragma once
// The first-start notice `smsg`: a borderless black window that warns of
// virus scanners on the first start and asks whether to show itself again.
// Its answer goes to registry Fast_Msg: "ON" (はい, show it again: the
// launcher ends) or "OFF" (いいえ: setup takes over).
#include <QObject>

#include <memory>

#include "platform/forms.h"

namespace shell {

// Opening the notice forgets the last answer.
void noticeOpened();
// はい writes "ON", いいえ "OFF".
void noticeAnswered(bool showAgain);

class LauncherNotice : public QObject {
  Q_OBJECT
 public:
  LauncherNotice();
  ~LauncherNotice() override;

  platform::forms::Form& form() { return *form_; }
  // Shows the notice and returns when it has been answered.
  void exec();

 private:
  void answer(bool showAgain);
  bool onKey(int keyCode);

  std::unique_ptr<platform::forms::Form> form_;
};

}  // namespace shell
