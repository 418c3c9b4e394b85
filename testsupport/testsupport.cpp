#include "testsupport/testsupport.h"

#include "platform/dberror.h"

namespace testsupport {

MsgBoxRecorder& MsgBoxRecorder::instance() {
  static MsgBoxRecorder recorder;
  return recorder;
}

void MsgBoxRecorder::reset() {
  calls_.clear();
  answers_.clear();
}

void MsgBoxRecorder::queueAnswers(std::initializer_list<int> answers) {
  answers_.insert(answers_.end(), answers);
}

QStringList MsgBoxRecorder::texts() const {
  QStringList out;
  for (const auto& c : calls_) out << c.text;
  return out;
}

int MsgBoxRecorder::answer(const platform::MsgBoxCall& call) {
  calls_.push_back(call);
  if (answers_.empty()) return call.defaultAnswer();
  const int a = answers_.front();
  answers_.pop_front();
  return a;
}

int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::DbError& e) {
    return e.number();
  }
  return 0;
}

QString builtProgram(const QString& key) {
  return QString::fromLocal8Bit(qgetenv("DOLKA_BUILD_DIR")) + "/programs/" + key;
}

}  // namespace testsupport
