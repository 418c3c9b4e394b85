#include "testsupport/writesduringboxes.h"

#include "platform/msgbox.h"
#include "testsupport/testsupport.h"

namespace testsupport {

WritesDuringBoxes::WritesDuringBoxes(const QString& path) : other_(platform::Database::open(path)) {
  platform::setMsgBoxResponder([this](const platform::MsgBoxCall& call) {
    failures_.push_back(errorOf([this] {
      other_.execute(QStringLiteral("INSERT INTO ini (ini_co, ini_na) VALUES ('WritesDuringBoxes', '1')"));
    }));
    return msgBoxes().answer(call);
  });
}

WritesDuringBoxes::~WritesDuringBoxes() {
  platform::setMsgBoxResponder([](const platform::MsgBoxCall& call) { return msgBoxes().answer(call); });
}

}  // namespace testsupport
