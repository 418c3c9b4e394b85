#pragma once
// The picture window "画像処理" (prin) over PictureWindow: 8700 × 5685
// twips, centred, not rescaled; the close box is refused, Esc presses 戻る.
#include "platform/forms_pickwindow.h"
#include "purchase/picturewindow.h"

namespace purchase {

platform::forms::FormSpec pictureWindowForm();

class PictureWindowView : public platform::forms::PickWindow {
 public:
  // Without a chooser the real open-file dialog is shown over the window.
  explicit PictureWindowView(PictureWindowHost host, common::FileChooser chooser = {});

  PictureWindow& model() { return model_; }

 protected:
  void load() override;

 private:
  PictureWindowHost withClose(PictureWindowHost host);
  void bind();
  void showModel();

  PictureWindow model_;
  bool showing_ = false;
};

}  // namespace purchase
