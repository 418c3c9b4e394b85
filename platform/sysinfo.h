#pragma once
// The machine facts that setup shows and records: the operating system, the
// user and the computer, the machine's maker and model, and the work area of
// the screen. Every read asks the machine afresh; a fact the machine does not
// give is 0, false or empty.
#include <QString>

namespace platform {

struct SystemInfo {
  QString computerName;  // host name
  QString userName;      // login name of the user running the program
  QString regOwner;      // that user's full name from the account database
  QString productName;   // PRETTY_NAME of os-release, e.g. "Debian GNU/Linux 12 (bookworm)"
  QString productId;     // no such thing on this platform: always empty
  int osVersion = 0;     // VERSION_ID of os-release as major.minor, rounded ("22.04" gives 22)
  QString osBuild;       // release of the running kernel, e.g. "6.1.0-18-amd64"
  bool osDoubleByte = true;  // double-byte text is always available
  QString manufacturer;  // maker of the machine (firmware tables)
  QString model;         // the machine's product name (firmware tables)
  QString serialNo;      // its serial number; readable by the administrator only
  int workAreaWidth = 0;   // the primary screen less panels and docks, in pixels
  int workAreaHeight = 0;
};

// `root` is the folder the system files are read below; tests give a folder
// of their own.
SystemInfo readSystemInfo(const QString& root = QStringLiteral("/"));

}  // namespace platform
