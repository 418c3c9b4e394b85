#pragma once
// The window of `buyback` "車両買取契約書": its control table bound to the
// BuyBackScreen model, run by the screen frame (start checks, help key and
// button, refused close box, end button with geometry, return to the menu).
#include <QObject>

#include <memory>

#include "common/boxbinding.h"
#include "documents/buybackscreen.h"
#include "documents/buybacksheet.h"
#include "platform/forms.h"
#include "platform/report/sheetoutput.h"

namespace common {
class Frame;
}

namespace documents {

class BuyBackWindow : public common::BoxBinding {
  Q_OBJECT
 public:
  // Builds the form; the binding needs it first. `output` takes the printed
  // sheet (the desktop's preview when none is given).
  static std::unique_ptr<BuyBackWindow> create(std::unique_ptr<platform::report::SheetOutput> output = {});
  ~BuyBackWindow() override;

  static platform::forms::FormSpec spec();
  platform::forms::Form& form() { return *form_; }
  BuyBackScreen& model() { return *model_; }
  // Shows the lookup window; tests put a stand-in here.
  void setLookup(std::function<void()> lookup) { lookup_ = std::move(lookup); }

  // Form_Load. False when the program has ended.
  bool load();
  void show();

  void BMed_Click();
  void BPrint_Click();
  void BDel_Click();
  void Bpre_Click();
  void Label8_Click();
  void Label3_Click();

 protected:
  void refreshed() override;

 private:
  BuyBackWindow(std::unique_ptr<platform::forms::Form> form, std::unique_ptr<BuyBackScreen> model,
                std::unique_ptr<platform::report::SheetOutput> output);
  bool functionKey(int code);

  std::unique_ptr<platform::forms::Form> form_;
  std::unique_ptr<BuyBackScreen> model_;
  std::unique_ptr<platform::report::SheetOutput> output_;
  std::function<void()> lookup_;
  BuyBackSheet sheet_;
  common::Frame* frame_ = nullptr;  // owned by the form
};

// The program `buyback`.
int buyBackMain(int argc, char** argv);

}  // namespace documents
