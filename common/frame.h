#pragma once
// The frame every screen repeats: start checks, key preview and help key,
// the refused close box, the end button (Esc), the return to the menu and
// the geometry. A screen's load reads:
//
//   Frame frame(form, "estimate", menuScreenVariant());   // hooks filled in
//   if (!frame.start()) return;        // the program has ended
//   ... the screen's own start ...
//   frame.finishLoad();                // snapshot and stored size
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "common/frame_help.h"
#include "common/frame_variant.h"
#include "platform/forms.h"
#include "platform/instance.h"

class QAbstractButton;

namespace common {

class Geometry;

// BackToMenu: Rreturn := "Menu", then the menu window is asked to show.
void backToMenu();

class Frame : public QObject {
  Q_OBJECT
 public:
  Frame(platform::forms::Form& form, const QString& programKey, FrameVariant variant);
  ~Frame() override;

  // The start checks, key preview, databases and HelpSet. False when the
  // program has been ended (see endAtOnce); the caller then stops.
  bool start();
  // The last step of the load: design snapshot and stored size.
  void finishLoad();

  // The screen's own function keys (Windows key codes), tested before the
  // help key; returns true when it used the key.
  void setOwnKeys(std::function<bool(int keyCode)> keys) { ownKeys_ = std::move(keys); }
  // The end button "終了ESC": its click runs endSave and Esc presses it.
  void setEndButton(QAbstractButton* button);
  // The help button: its click opens the web help.
  void setHelpButton(QAbstractButton* button);
  // A close button of a tool window: its click unloads the form.
  void setCloseButton(QAbstractButton* button);

  void endSave();
  void unloadMe();
  void webHelpOpen();

  const QString& programKey() const { return programKey_; }
  const HelpSettings& help() const { return help_; }
  Geometry* geometry() const { return geometry_; }
  const FrameVariant& variant() const { return variant_; }

 private:
  bool onKey(int keyCode);
  void onUnload();

  platform::forms::Form& form_;
  QString programKey_;
  FrameVariant variant_;
  platform::InstanceLock lock_;
  HelpSettings help_;
  Geometry* geometry_ = nullptr;
  std::function<bool(int)> ownKeys_;
};

}  // namespace common
