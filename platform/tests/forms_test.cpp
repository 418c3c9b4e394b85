#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/forms_datebox.h"
#include "platform/keys.h"

using namespace platform::forms;

namespace {

// A customer frame with a few boxes, as the slip screens have them.
FormSpec sampleSpec() {
  FormSpec f;
  f.name = "Form1";
  f.caption = "見積書作成";
  f.width = 9000;
  f.height = 6000;
  f.backColour = 11389668;  // RGB(228, 202, 173)
  Control title = control("Label2", Kind::Label, 300, 150, 4500, 450, "自動車見積書");
  title.font = "ＭＳ 明朝";
  title.fontSize = 18;
  title.bold = true;
  f.controls.push_back(title);
  f.controls.push_back(control("Frame1", Kind::Frame, 300, 900, 6000, 2400, "得意先"));
  Control name = control("Label1(0)", Kind::Label, 150, 450, 1200, 300, "お名前");
  name.parent = "Frame1";
  name.foreColour = 255;  // red
  f.controls.push_back(name);
  Control box = control("Text3(0)", Kind::TextBox, 1500, 420, 3900, 330);
  box.parent = "Frame1";
  box.maxLength = 40;
  box.tabIndex = 1;
  box.font = "ＭＳ ゴシック";
  f.controls.push_back(box);
  Control addr = control("Text3(1)", Kind::TextBox, 1500, 900, 3900, 330);
  addr.parent = "Frame1";
  addr.tabIndex = 0;
  f.controls.push_back(addr);
  Control kind = control("Combo1", Kind::ComboList, 1500, 1400, 2400, 330, "福祉車両");
  kind.parent = "Frame1";
  kind.items = QStringList{"普通車", "福祉車両"};
  kind.tabIndex = 2;
  f.controls.push_back(kind);
  f.controls.push_back(control("Option1(0)", Kind::OptionButton, 300, 3450, 1500, 300, "現金"));
  f.controls.push_back(control("Option1(1)", Kind::OptionButton, 1950, 3450, 1500, 300, "ローン"));
  f.controls.push_back(control("Check1", Kind::CheckBox, 3600, 3450, 1800, 300, "下取あり"));
  Control date = control("DTPicker1", Kind::DateBox, 300, 3900, 1800, 330, "2024/04/01");
  date.tabIndex = 3;
  f.controls.push_back(date);
  Control ps = control("ヘルプ", Kind::CommandButton, 6600, 5100, 1050, 450, "ヘルプ F1");
  f.controls.push_back(ps);
  Control end = control("EndB", Kind::CommandButton, 7800, 5100, 1050, 450, "終了ESC");
  end.tabIndex = 4;
  f.controls.push_back(end);
  return f;
}

void activate(QWidget& w) {
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

}  // namespace

TEST(Forms, TableNamesAndFonts) {
  const std::pair<QString, QString> names[] = {
      {"Text5(3)", "Text5_3"}, {"Text5", "Text5"}, {"MSFlexGrid1(0)", "MSFlexGrid1_0"},
      {"ヘルプ", "ヘルプ"},     {"Label(12)", "Label_12"}};
  for (const auto& [table, object] : names) EXPECT_EQ(objectNameOf(table), object) << table.toStdString();

  const std::pair<QString, QString> fonts[] = {
      {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ Ｐ明朝", "IPAPMincho"}, {"ＭＳ ゴシック", "IPAGothic"},
      {"ＭＳ 明朝", "IPAMincho"},         {"IPAGothic", "IPAGothic"}};
  for (const auto& [table, family] : fonts) EXPECT_EQ(fontFamily(table), family);
}

TEST(Forms, BuildsControlsWhereTheTableSays) {
  Form form(sampleSpec());
  EXPECT_EQ(form.size(), QSize(600, 400));
  EXPECT_EQ(form.windowTitle(), "見積書作成");
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(228, 202, 173));

  auto* frame = form.control<QGroupBox>("Frame1");
  auto* name = form.control<QLabel>("Label1(0)");
  auto* box = form.control<QLineEdit>("Text3(0)");
  ASSERT_TRUE(frame && name && box);
  EXPECT_EQ(box, form.control("Text3_0"));
  EXPECT_EQ(box->parentWidget(), frame) << "frame contents sit inside the frame";
  EXPECT_EQ(box->geometry(), QRect(100, 28, 260, 22));
  EXPECT_EQ(frame->geometry(), QRect(20, 60, 400, 160));
  EXPECT_EQ(box->maxLength(), 40);
  EXPECT_EQ(QFontInfo(box->font()).family(), "IPAGothic");
  EXPECT_EQ(QFontInfo(name->font()).family(), "IPAPGothic") << "the form's font";
  EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  auto* title = form.control<QLabel>("Label2");
  EXPECT_EQ(QFontInfo(title->font()).family(), "IPAMincho");
  EXPECT_TRUE(title->font().bold());
  EXPECT_EQ(title->font().pointSizeF(), 18);
  EXPECT_EQ(form.control<QComboBox>("Combo1")->currentText(), "福祉車両");
  EXPECT_EQ(form.control<DateBox>("DTPicker1")->valueText(), "2024/04/01");
  EXPECT_EQ(form.controls().size(), form.spec().controls.size());

  // Options of one container exclude each other.
  auto* cash = form.control<QRadioButton>("Option1(0)");
  auto* loan = form.control<QRadioButton>("Option1(1)");
  cash->setChecked(true);
  loan->setChecked(true);
  EXPECT_FALSE(cash->isChecked());
}

TEST(Forms, TabOrderFollowsTheTable) {
  Form form(sampleSpec());
  const QStringList expected{"Text3_1", "Text3_0", "Combo1", "DTPicker1", "EndB"};
  const auto& controls = form.controls();
  auto isTabStop = [&](QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) &&
           std::find(controls.begin(), controls.end(), w) != controls.end();
  };
  QWidget* w = form.control(expected.first());
  for (int i = 1; i < expected.size(); ++i) {
    w = w->nextInFocusChain();
    while (!isTabStop(w)) w = w->nextInFocusChain();
    EXPECT_EQ(w->objectName(), expected[i]);
  }
  EXPECT_FALSE(form.control("ヘルプ")->focusPolicy() & Qt::TabFocus) << "no tab index: no tab stop";
}

TEST(Forms, KeyPreviewSeesKeysFirstAndEscPressesCancel) {
  Form form(sampleSpec());
  std::vector<int> seen;
  form.setKeyPreview([&](int code, Qt::KeyboardModifiers) {
    seen.push_back(code);
    return code == platform::vk::F1 + 2 || code == 'X';  // F3 and X are the form's own
  });
  int ends = 0;
  auto* end = form.control<QPushButton>("EndB");
  QObject::connect(end, &QPushButton::clicked, [&] { ++ends; });
  form.setCancelButton(end);
  activate(form);
  auto* box = form.control<QLineEdit>("Text3(0)");
  box->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), box);

  QTest::keyClicks(box, "axb");
  QTest::keyClick(box, Qt::Key_F3);
  EXPECT_EQ(box->text(), "ab") << "the form took X";
  EXPECT_EQ(seen, (std::vector<int>{'A', 'X', 'B', 114})) << "each key previewed once";
  EXPECT_EQ(ends, 0);
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(ends, 1);
}

TEST(Forms, CloseAsksAndUnloadRunsOnce) {
  Form form(sampleSpec());
  std::vector<UnloadMode> asked;
  int unloads = 0;
  form.setQueryUnload([&](UnloadMode m) {
    asked.push_back(m);
    return m == UnloadMode::User;
  });
  form.setUnloadHandler([&] { ++unloads; });
  form.show();
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(unloads, 0);
  form.unload();
  EXPECT_TRUE(form.isUnloaded());
  EXPECT_FALSE(form.isVisible());
  form.unload();
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(asked, (std::vector<UnloadMode>{UnloadMode::User, UnloadMode::Code}));
}

TEST(Forms, DateBoxHoldsNoDate) {
  platform::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
  DateBox box;
  EXPECT_TRUE(box.isNull());
  EXPECT_EQ(box.valueText(), "");
  EXPECT_FALSE(box.value().isValid());
  EXPECT_EQ(box.text().trimmed(), "") << "an empty box shows nothing";

  box.setValue(QDate(2019, 10, 1));
  EXPECT_EQ(box.valueText(), "2019/10/01");
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_TRUE(box.isNull());

  QTest::keyClick(&box, Qt::Key_Up);
  EXPECT_EQ(box.value(), QDate(2024, 5, 10)) << "stepping an empty box starts from today";
  box.setValue(QDate());
  EXPECT_TRUE(box.isNull());
}

// The sample form as the user sees it: Japanese captions in the IPA fonts at
// their table positions. The picture is left in the build folder for a look.
TEST(Forms, SampleFormGrabsWithJapaneseCaptions) {
  Form form(sampleSpec());
  form.show();
  QApplication::processEvents();
  const QImage image = form.grab().toImage();
  const QString out = QString::fromLocal8Bit(qgetenv("DOLKA_BUILD_DIR")) + "/sample_form.png";
  if (!qEnvironmentVariableIsEmpty("DOLKA_BUILD_DIR")) {
    EXPECT_TRUE(image.save(out));
  }

  // Ink inside the title's rectangle, only background just beside it.
  const QColor back(228, 202, 173);
  auto inkIn = [&](const QRect& r) {
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (image.pixelColor(x, y) != back) ++ink;
    return ink;
  };
  const QRect title = form.control("Label2")->geometry();
  EXPECT_EQ(title, QRect(20, 10, 300, 30));
  EXPECT_GT(inkIn(title), 100);
  EXPECT_EQ(inkIn(QRect(title.right() + 1, title.top(), 50, title.height())), 0);
  EXPECT_EQ(inkIn(QRect(0, 0, 20, 40)), 0);
}
