#pragma once
// The window of `formrequest` "専用注文書発注": its control table bound to the
// FormRequest model, run by the screen frame (start checks, help key and
// button, refused close box, end button with geometry, return to the menu).
#include <QObject>

#include <memory>

#include "common/boxbinding.h"
#include "platform/forms.h"
#include "services/formrequest.h"

namespace common {
class Frame;
}

namespace services {

class FormRequestWindow : public common::BoxBinding {
  Q_OBJECT
 public:
  // Builds the form; the binding needs it first.
  static std::unique_ptr<FormRequestWindow> create();
  ~FormRequestWindow() override;

  static platform::forms::FormSpec spec();
  platform::forms::Form& form() { return *form_; }
  FormRequest& model() { return model_; }

  // Form_Load. False when the program has ended.
  bool load();
  void show();

  void 申請_Click();
  void Command2_Click();
  void Command3_Click();

 protected:
  void refreshed() override;
  void afterLeave() override;
  bool keyOutsideChain(QWidget* widget, common::ChainKey key) override;

 private:
  FormRequestWindow(std::unique_ptr<platform::forms::Form> form, std::unique_ptr<FormRequest> model);
  void Form_Activate();
  void comboPicked(const QString& combo);
  void moveTo(const QString& box);

  std::unique_ptr<platform::forms::Form> form_;
  std::unique_ptr<FormRequest> modelOwner_;
  FormRequest& model_;
  common::Frame* frame_ = nullptr;  // owned by the form
  bool shownOnce_ = false;
};

// The program `formrequest`.
int formRequestMain(int argc, char** argv);

}  // namespace services
