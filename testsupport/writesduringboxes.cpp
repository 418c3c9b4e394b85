/*
 * Opens a second connection to the database file, then installs a hook that has that connection
 * insert a row before each message box and records each attempt's result.
 */
#include "testsupport/writesduringboxes.h"

#include "platform/msgbox.h"
#include "testsupport/testsupport.h"

namespace testsupport {

WritesDuringBoxes::WritesDuringBoxes(const QString& path)
    : other_(platform::Database::open(path)), boxes_([this](const platform::MsgBoxCall&) {
        failures_.push_back(errorOf([this] {
          other_.execute(QStringLiteral("INSERT INTO ini (ini_co, ini_na) VALUES ('WritesDuringBoxes', '1')"));
        }));
      }) {}

WritesDuringBoxes::~WritesDuringBoxes() = default;

}  // namespace testsupport
