#pragma once
// A web page opened on the desktop, or the user told why it did not open.
#include <QString>

namespace common {

// Opens a web page (http or https). When it cannot (no address, or nothing
// on the machine opens it) a message says so. True when it was handed over.
bool openWebPage(const QString& address);

}  // namespace common
