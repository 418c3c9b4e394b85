#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include "platform/settings.h"

#include <QComboBox>

#include <QLabel>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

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

RealMsgBoxes::RealMsgBoxes() {
  platform::setMsgBoxResponder(nullptr);
  closeWhenUp();
}

RealMsgBoxes::~RealMsgBoxes() {
  platform::setMsgBoxResponder([](const platform::MsgBoxCall& call) { return msgBoxes().answer(call); });
}

void RealMsgBoxes::closeWhenUp() {
  QTimer::singleShot(10, &context_, [this] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      texts_ << box->text();
      QTest::keyClick(box, Qt::Key_Return);
    }
    closeWhenUp();
  });
}

RefusedThenRetyped refuseThenRetype(QWidget* amountBox, const QString& pasted, const QString& retyped) {
  auto* amount = qobject_cast<QLineEdit*>(amountBox);
  RefusedThenRetyped seen;
  if (!amount) return seen;
  amount->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QGuiApplication::clipboard()->setText(pasted);
  QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
  {
    RealMsgBoxes boxes;
    QTest::keyClick(amount, Qt::Key_Tab);
    QApplication::processEvents();
    seen.messages = boxes.texts();
  }
  seen.keptFocus = QApplication::focusWidget() == amount;
  seen.shownAfterRefusal = amount->text();
  QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(amount, retyped);
  QTest::keyClick(amount, Qt::Key_Tab);
  QApplication::processEvents();
  seen.leftAfterRetyping = QApplication::focusWidget() && QApplication::focusWidget() != amount;
  seen.shownAfterRetyping = amount->text();
  return seen;
}

QString shownText(const QWidget* w, const QString& otherwise) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
  if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
  return otherwise;
}

void setRegistry(const QString& key, const QString& value) {
  EXPECT_TRUE(platform::saveSetting("KTW", "Dolka53", key, value)) << key.toStdString();
}

QString registryValue(const QString& key) { return platform::getSetting("KTW", "Dolka53", key); }

}  // namespace testsupport
