#pragma once
// The lookup window's form: title, the name box, the registration-number box
// and the sort button of the vehicle list, and the list. A mouse press on the
// list picks; Esc and the close box answer nothing.
#include "documents/lookup.h"
#include "platform/forms_pickwindow.h"

namespace documents {

platform::forms::FormSpec lookupForm();

class LookupWindow : public platform::forms::PickWindow {
 public:
  LookupWindow(const LookupHost& host, pickers::PickContext& pick, LookupSession& session);
  DocumentLookup& model() { return model_; }

 protected:
  void load() override;

 private:
  void bind();
  void showList();
  void pickAt(const QPoint& viewportPoint);
  void sort();

  DocumentLookup model_;
};

// Shows the window modally for the request in pickContext().Win_Mode; the
// pick is in pickContext().Win_Ret when it returns.
void showLookup(const LookupHost& host);

}  // namespace documents
