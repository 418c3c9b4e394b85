// What a key's work shows: each box once, at the end, with what the model
// holds then; before that only where a box is read back or a window opens
// over the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/boxbinding.h"
#include "common/boxmodelbase.h"
#include "common/tests/frame_fixture.h"
#include "platform/forms_datebox.h"

namespace {

using platform::forms::Kind;

platform::forms::FormSpec threeBoxes() {
  platform::forms::FormSpec f;
  f.name = QStringLiteral("BindingTest");
  f.width = 4000;
  f.height = 2000;
  int tab = 0;
  for (const char* name : {"Text1", "Text2", "Text3"}) {
    f.controls.push_back(platform::forms::control(QString::fromLatin1(name), Kind::TextBox, 120, 120 + 400 * tab, 2000, 300));
    f.controls.back().tabIndex = tab++;
  }
  return f;
}

class BoxBindingTest : public ::testing::Test {
 protected:
  BoxBindingTest() : form(threeBoxes()), binding(form, model, {}) {
    for (const char* name : {"Text1", "Text2", "Text3"}) {
      QLineEdit* box = edit(name);
      QObject::connect(box, &QLineEdit::textChanged, box, [this, name] { ++writes[name]; });
    }
    form.show();
    frametest::activate(form);
  }

  QLineEdit* edit(const char* name) { return form.control<QLineEdit>(QString::fromLatin1(name)); }
  void set(const char* box, const char* text) {
    model.setText(QString::fromLatin1(box), QString::fromUtf8(text));
    binding.refresh();
  }

  platform::forms::Form form;
  common::BoxModelBase model;
  common::BoxBinding binding;
  std::map<std::string, int> writes;
};

// A box the work changes and puts back is not written at all; one it changes
// twice is written once, with the last text.
TEST_F(BoxBindingTest, AKeysWorkWritesEachBoxOnceAtItsEnd) {
  set("Text1", "見積");
  set("Text2", "1,500,000");
  writes.clear();
  binding.showOnceAfter([&] {
    set("Text1", "");
    set("Text2", "");
    set("Text1", "見積");
    set("Text2", "47,750");
    set("Text3", "カローラ");
    EXPECT_EQ(edit("Text2")->text(), "1,500,000");  // nothing shown yet
  });
  EXPECT_EQ(edit("Text1")->text(), "見積");
  EXPECT_EQ(edit("Text2")->text(), "47,750");
  EXPECT_EQ(edit("Text3")->text(), "カローラ");
  EXPECT_EQ(writes, (std::map<std::string, int>{{"Text2", 1}, {"Text3", 1}}));
}

// A box left during the work writes what it shows into the model: it shows
// what the model held, not the text before the work, which would undo the
// work's change.
TEST_F(BoxBindingTest, ABoxLeftDuringTheWorkKeepsWhatTheWorkPutInIt) {
  set("Text2", "古い");
  binding.focus(QStringLiteral("Text2"));
  ASSERT_TRUE(edit("Text2")->hasFocus());
  binding.showOnceAfter([&] {
    set("Text2", "新しい");
    binding.focus(QStringLiteral("Text3"));
  });
  EXPECT_TRUE(edit("Text3")->hasFocus());
  EXPECT_EQ(model.text(QStringLiteral("Text2")), "新しい");
  EXPECT_EQ(edit("Text2")->text(), "新しい");
}

// A message or question the work opens shows over the screen as the model
// holds it at that time.
TEST_F(BoxBindingTest, AWindowOpenedDuringTheWorkShowsOverWhatTheModelHolds) {
  set("Text1", "1,500,000");
  QString behindTheWindow;
  binding.showOnceAfter([&] {
    set("Text1", "1,800,000");
    QDialog box(&form);
    box.setModal(true);
    QTimer::singleShot(0, &box, [&] {
      behindTheWindow = edit("Text1")->text();
      box.accept();
    });
    box.exec();
  });
  EXPECT_EQ(behindTheWindow, "1,800,000");
  // The screen as a message box it shows names it (common::TakenTexts).
  binding.showOnceAfter([&] {
    set("Text1", "2,000,000");
    common::BoxBinding::refreshEvery();
    EXPECT_EQ(edit("Text1")->text(), "2,000,000");
  });
}

// A work that ends in an error (a work inside another's included) still
// leaves the screen showing what the model holds, and the next refresh is
// shown at once: the screen is never left waiting for a work that is over.
TEST_F(BoxBindingTest, AWorkEndingInAnErrorShowsTheModelAndHoldsNothingAfter) {
  set("Text1", "見積");
  EXPECT_THROW(binding.showOnceAfter([&] {
    set("Text1", "受注");
    binding.showOnceAfter([&] {
      set("Text2", "1,500,000");
      throw std::runtime_error("disk full");
    });
  }),
               std::runtime_error);
  EXPECT_EQ(edit("Text1")->text(), "受注");
  EXPECT_EQ(edit("Text2")->text(), "1,500,000");
  set("Text3", "カローラ");
  EXPECT_EQ(edit("Text3")->text(), "カローラ");
}

// A box whose text changed beside the model (set by other code, typed,
// cut by its limit, a combo's list changed under it) shows the model's text
// again at the next refresh, as it would if the refresh read every box back.
TEST_F(BoxBindingTest, ABoxChangedBesideTheModelShowsTheModelAgainAtTheNextRefresh) {
  const std::vector<std::pair<const char*, std::function<void(QLineEdit*)>>> ways = {
      {"set by code", [](QLineEdit* b) { b->setText(QStringLiteral("受注")); }},
      {"inserted", [](QLineEdit* b) { b->insert(QStringLiteral("追加")); }},
      {"cleared", [](QLineEdit* b) { b->clear(); }},
      {"typed", [](QLineEdit* b) { QTest::keyClicks(b, QStringLiteral("x")); }},
      {"cut by its limit", [](QLineEdit* b) {
         b->setMaxLength(1);
         b->setMaxLength(32767);
       }},
  };
  for (const auto& [how, change] : ways) {
    set("Text1", "見積");
    edit("Text1")->setFocus();
    change(edit("Text1"));
    ASSERT_NE(edit("Text1")->text(), "見積") << how;
    model.setText(QStringLiteral("Text1"), QStringLiteral("見積"));
    binding.refresh();
    EXPECT_EQ(edit("Text1")->text(), "見積") << how;
  }
}

platform::forms::FormSpec twoCombos() {
  platform::forms::FormSpec f;
  f.name = QStringLiteral("BindingComboTest");
  f.width = 4000;
  f.height = 2000;
  f.controls.push_back(platform::forms::control(QStringLiteral("Combo1"), Kind::ComboBox, 120, 120, 2000, 300));
  f.controls.push_back(platform::forms::control(QStringLiteral("Combo2"), Kind::ComboList, 120, 520, 2000, 300));
  return f;
}

TEST(BoxBindingCombo, AComboChangedBesideTheModelShowsTheModelAgainAtTheNextRefresh) {
  platform::forms::Form form(twoCombos());
  common::BoxModelBase model;
  auto* typed = form.control<QComboBox>(QStringLiteral("Combo1"));
  auto* listed = form.control<QComboBox>(QStringLiteral("Combo2"));
  for (QComboBox* combo : {typed, listed}) combo->addItems({QStringLiteral("軽"), QStringLiteral("普通")});
  common::BoxBinding binding(form, model, {});
  const auto show = [&](const QString& text) {
    model.setText(QStringLiteral("Combo1"), text);
    model.setText(QStringLiteral("Combo2"), text);
    binding.refresh();
  };
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"picked by code", [&] {
         typed->setCurrentIndex(0);
         listed->setCurrentIndex(0);
       }},
      {"typed in", [&] { typed->setEditText(QStringLiteral("大型")); }},
      {"list refilled", [&] {
         for (QComboBox* combo : {typed, listed}) {
           combo->clear();
           combo->addItems({QStringLiteral("軽"), QStringLiteral("普通")});
         }
       }},
  };
  for (const auto& [how, change] : ways) {
    show(QStringLiteral("普通"));
    ASSERT_EQ(typed->currentText(), "普通") << how;
    ASSERT_EQ(listed->currentText(), "普通") << how;
    change();
    ASSERT_NE(typed->currentText(), "普通") << how;
    show(QStringLiteral("普通"));
    EXPECT_EQ(typed->currentText(), "普通") << how;
    EXPECT_EQ(listed->currentText(), "普通") << how;
  }
}

TEST(BoxBindingDate, ADateBoxChangedBesideTheModelShowsTheModelAgainAtTheNextRefresh) {
  platform::forms::FormSpec spec;
  spec.name = QStringLiteral("BindingDateTest");
  spec.width = 4000;
  spec.height = 1000;
  spec.controls.push_back(platform::forms::control(QStringLiteral("DTPicker1"), Kind::DateBox, 120, 120, 2000, 300));
  platform::forms::Form form(spec);
  common::BoxModelBase model;
  auto* date = form.control<platform::forms::DateBox>(QStringLiteral("DTPicker1"));
  common::BoxBinding binding(form, model, {});
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"another date", [&] { date->setValue(QDate(2025, 1, 2)); }},
      {"no date", [&] { date->setNull(); }},
      {"a day on", [&] { date->setDate(date->date().addDays(1)); }},
  };
  for (const auto& [how, change] : ways) {
    model.setText(QStringLiteral("DTPicker1"), QStringLiteral("2026/12/15"));
    binding.refresh();
    ASSERT_EQ(date->valueText(), "2026/12/15") << how;
    change();
    ASSERT_NE(date->valueText(), "2026/12/15") << how;
    // The box wrote its change into the model; the model gets its own back.
    model.setText(QStringLiteral("DTPicker1"), QStringLiteral("2026/12/15"));
    binding.refresh();
    EXPECT_EQ(date->valueText(), "2026/12/15") << how;
  }
}

}  // namespace
