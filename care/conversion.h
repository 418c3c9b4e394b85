#pragma once
// The conversion of the previous version's data (5.2) into the installation
// setup has just made: its main and schedule tables, its picture folder and a
// few settings. A model without widgets; ConvertWindow shows it.
//
//   Conversion c(view);
//   if (c.run()) unload the screen;   // run() asks, copies and reports
//   c.unloadCleanup();                // when the screen unloads
#include <QString>
#include <QStringList>

#include <functional>

#include "schema/schema.h"

namespace care {

// What the run shows besides its message boxes.
struct ConversionView {
  std::function<void(int maximum)> showProgress;  // value 0
  std::function<void()> advanceProgress;
  std::function<void()> hideProgress;             // also the default mouse pointer and a repaint
};

class Conversion {
 public:
  enum State { NoFailure = 0, Failed = 5, Completed = 9 };

  explicit Conversion(ConversionView view = {}) : view_(std::move(view)) {}

  // The run of "実　行". True when the screen is to be unloaded (the run
  // completed or failed); false when it ended early and may run again.
  bool run();
  // The unloading of the screen: after a failed run, the message and the
  // removal of the new installation's folder settings, so that the launcher
  // starts setup again.
  void unloadCleanup();

  State state() const { return state_; }

  // The tables copied, in their order.
  static const QStringList& mainTables();
  static const QStringList& scheduleTables();
  static constexpr int kProgressMaximum = 54;

 private:
  struct Folders {
    QString newData, oldData, scratch;  // each ending in "/"
  };
  bool prepareScratch(const Folders& f);
  void copyDatabase(const QString& oldFile, schema::DatabaseKind kind, const QStringList& tables,
                    const QString& procedure, const QString& tableProcedure);
  void copyPictures(const Folders& f);
  void Next_RegP();
  void Next_IniP();
  void fail(const QString& procedure, const std::exception& e);

  ConversionView view_;
  State state_ = NoFailure;
};

}  // namespace care
