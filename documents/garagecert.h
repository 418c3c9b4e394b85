#pragma once
// The program garagecert (車庫証明): the screen "自動車保管場所証明申請書" on
// which the dealer fills in the two police forms for a vehicle's parking
// place and prints them, a sheet of the set at a time.
//
//   GarageCertScreen screen;           // tests pass their sheet output
//   if (!screen.start()) return 1;     // the program has ended
//   screen.form().show();
#include <QObject>

#include <functional>
#include <memory>

#include "common/boxbinding.h"
#include "common/frame.h"
#include "documents/garagecert_model.h"
#include "platform/report/sheetoutput.h"

class QTabBar;

namespace documents {

// Binds the screen's window to its model: the multi-line fields keep
// Shift+Enter (a line break) and other keys held with Shift, Ctrl or Alt
// for themselves; every other ring key follows the field ring.
class GarageCertView : public common::BoxBinding {
  Q_OBJECT
 public:
  GarageCertView(platform::forms::Form& form, GarageCertModel& model);

 protected:
  bool isChainKey(const QString& box, const QKeyEvent* key) const override;
};

class GarageCertScreen : public QObject {
  Q_OBJECT
 public:
  explicit GarageCertScreen(platform::report::SheetOutput* output = nullptr);
  ~GarageCertScreen() override;

  // The load; false when the program has ended.
  bool start();

  platform::forms::Form& form() { return *form_; }
  GarageCertModel& model() { return model_; }
  GarageCertView& view() { return *view_; }

  // The lookup window in mode "car": the picked vehicle's code, empty when
  // nothing was picked. Tests put a stand-in here.
  std::function<QString()> pickVehicle;

  // The buttons' work.
  void newClicked();
  void vehicleClicked();
  void printClicked();
  void continuousPrintClicked();

  // The form of the selected tab.
  CertForm selectedForm() const;

 private:
  // Shows the page of the selected tab, the other one hidden.
  void showTabPage();
  // What every activation of the screen does: tab 1 selected and shown.
  void selectFirstTab();
  void openVehicleTable();
  void setUpFields();
  void watchEraBox(const QString& box, CertForm form);
  void resetSheetBoxes();
  platform::report::SheetOutput& output();

  GarageCertModel model_;
  std::unique_ptr<platform::forms::Form> form_;
  GarageCertView* view_ = nullptr;
  common::Frame* frame_ = nullptr;
  QTabBar* tabs_ = nullptr;
  platform::report::SheetOutput* output_;
  std::unique_ptr<platform::report::SheetOutput> ownOutput_;
};

int runGarageCert(int argc, char** argv);

}  // namespace documents
