#pragma once
// The machine facts of the setup window as the texts its labels show and
// the registry and the settings table record. Facts this machine cannot give
// are empty; the product id, maker, model and serial number then read
// "Not 64bit", as the window shows them.
#include <QString>

#include <utility>
#include <vector>

#include "platform/sysinfo.h"

namespace care {

inline const QString kNotKnown = QStringLiteral("Not 64bit");

struct SetupMachine {
  QString computerName;    // Label12
  QString userName;        // Label1
  QString productId;       // Label2
  QString osDoubleByte;    // Label5, "True" or "False"
  QString osVersion;       // Label6
  QString manufacturer;    // Label7
  QString model;           // Label8
  QString productName;     // Label9
  QString regOwner;        // Label10
  QString serialNo;        // Label11
  QString osBuild;         // Label13
  QString workAreaHeight;  // Label14, pixels
  QString workAreaWidth;   // Label15, pixels

  static SetupMachine from(const platform::SystemInfo& info);
  static SetupMachine read();

  // A work area 1000 pixels wide or less is too small for the system.
  bool resolutionTooLow() const;
};

// The facts as the registry and the settings table record them, in their order.
std::vector<std::pair<QString, QString>> machineFactRows(const SetupMachine& m);

}  // namespace care
