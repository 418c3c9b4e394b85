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

// The machine facts as setup stores them, in this order; `Key` is
// common::RegKey or common::IniKey, which both have these keys.
template <class Key>
std::vector<std::pair<Key, QString>> machineFactRows(const SetupMachine& m) {
  return {{Key::UserName, m.userName},
          {Key::OSDoubleByte, m.osDoubleByte.trimmed()},
          {Key::OSVersion, m.osVersion.trimmed()},
          {Key::Manufacturer, m.manufacturer.trimmed()},
          {Key::Model, m.model.trimmed()},
          {Key::ProductName, m.productName.trimmed()},
          {Key::ComputerName, m.computerName.trimmed()},
          {Key::RegOwner, m.regOwner.trimmed()},
          {Key::SerialNo, m.serialNo.trimmed()},
          {Key::OSBuild, m.osBuild.trimmed()},
          {Key::WorkAreaHeight, m.workAreaHeight.trimmed()},
          {Key::WorkAreaWidth, m.workAreaWidth.trimmed()}};
}

}  // namespace care
