/*
 * Turns the platform's system facts into the texts SetupMachine holds. Numbers become decimal text
 * and the yes/no flag becomes "True" or "False". The product id, maker, model and serial number
 * read kNotKnown when empty. read() does the same for the running machine.
 */
#include "care/setupsysinfo.h"

namespace care {
namespace {

QString orNotKnown(const QString& text) { return text.isEmpty() ? kNotKnown : text; }
QString flag(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

SetupMachine SetupMachine::from(const platform::SystemInfo& info) {
  SetupMachine m;
  m.computerName = info.computerName;
  m.userName = info.userName;
  m.productId = orNotKnown(info.productId);
  m.osDoubleByte = flag(info.osDoubleByte);
  m.osVersion = QString::number(info.osVersion);
  m.manufacturer = orNotKnown(info.manufacturer);
  m.model = orNotKnown(info.model);
  m.productName = info.productName;
  m.regOwner = info.regOwner;
  m.serialNo = orNotKnown(info.serialNo);
  m.osBuild = info.osBuild;
  m.workAreaHeight = QString::number(info.workAreaHeight);
  m.workAreaWidth = QString::number(info.workAreaWidth);
  return m;
}

SetupMachine SetupMachine::read() { return from(platform::readSystemInfo()); }

// The width is trimmed and read as a number, so "1000" gives true and "1024" gives false. A width
// that is no number, such as "" or "abc", gives false, so a machine that gives no width gets no
// warning.
bool SetupMachine::resolutionTooLow() const {
  bool isNumber = false;
  const double width = workAreaWidth.trimmed().toDouble(&isNumber);
  return isNumber && width <= 1000;
}


}  // namespace care
