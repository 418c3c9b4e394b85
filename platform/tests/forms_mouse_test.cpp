// What the boxes take by the mouse rather than by keys: the middle button's
// paste of the primary selection, text dropped onto them, and the wheel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QWheelEvent>

#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/forms_datebox.h"
#include "platform/forms_textbox.h"
#include "testsupport/testsupport.h"

using namespace platform::forms;

namespace {

// A window with a text box of ten characters, a choice list, an empty date
// box, a date box holding a date, a box to go to, and an editable list of ten
// characters.
FormSpec boxesSpec() {
  FormSpec f;
  f.name = "Mouse";
  f.width = 6000;
  f.height = 4000;
  Control name = control("Text1", Kind::TextBox, 0, 0, 2400, 300, {}, {}, 0);
  name.maxLength = 10;
  Control list = control("Combo1", Kind::ComboList, 0, 450, 2400, 300, "普通", {}, 1);
  list.items = {"普通", "軽", "小型"};
  f.controls = {name, list, control("DTPicker1", Kind::DateBox, 0, 900, 2400, 300, {}, {}, 2),
                control("DTPicker2", Kind::DateBox, 0, 1350, 2400, 300, "2025/03/15", {}, 3),
                control("Text2", Kind::TextBox, 0, 1800, 2400, 300, {}, {}, 4)};
  Control editable = control("Combo2", Kind::ComboBox, 0, 2250, 2400, 300, {}, {}, 5);
  editable.items = {"ABC"};
  editable.maxLength = 10;
  f.controls.push_back(editable);
  return f;
}

class MouseInput : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setFixedNow(QDateTime(QDate(2026, 5, 10), QTime(9, 0)));
    form_ = std::make_unique<Form>(boxesSpec());
    form_->show();
    QApplication::setActiveWindow(form_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    enter(other());
  }

  TextBox* name() { return form_->control<TextBox>("Text1"); }
  QComboBox* list() { return form_->control<QComboBox>("Combo1"); }
  DateBox* emptyDate() { return form_->control<DateBox>("DTPicker1"); }
  DateBox* heldDate() { return form_->control<DateBox>("DTPicker2"); }
  QWidget* other() { return form_->control("Text2"); }
  QComboBox* editable() { return form_->control<QComboBox>("Combo2"); }

  static void enter(QWidget* box) {
    box->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
  // The line edit a box shows its text in.
  static QLineEdit* editOf(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit;
    return box->findChild<QLineEdit*>();
  }

  std::unique_ptr<Form> form_;
};

QString messages() { return testsupport::msgBoxes().texts().join(u'|'); }

}  // namespace

// The middle button pastes the primary selection (text selected in any window)
// through the same checks as Ctrl+V: a text box refuses a text longer than it
// takes whole, a date box gathers the date. Before, the text box took all
// fourteen characters into its ten, and the date box showed the date, then
// dropped it without a word as it was left; an editable list cut the text to
// its ten characters without a word.
TEST_F(MouseInput, MiddleButtonPastesThroughTheBoxesChecks) {
  if (!QApplication::clipboard()->supportsSelection())
    GTEST_SKIP() << "this window system has no primary selection (run on X11 to try the middle button)";
  struct Case {
    const char* what;
    QWidget* box;
    QString selected, shown;
    bool refused;
  };
  const Case table[] = {
      {"a name that fits", name(), "ABC", "ABC", false},
      {"a name too long", name(), "12345678901234", "", true},
      {"a whole date into an empty box", emptyDate(), "2025/04/01", "2025/04/01", false},
      {"an impossible date", heldDate(), "2025/02/30", "2025/03/15", true},
      {"a name that fits an editable list", editable(), "ABCDE", "ABCDE", false},
      {"a name too long for an editable list", editable(), "12345678901234", "", true},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    testsupport::msgBoxes().reset();
    name()->clear();
    editable()->setEditText({});
    emptyDate()->setNull();
    heldDate()->setValue(QDate(2025, 3, 15));
    QApplication::clipboard()->setText(c.selected, QClipboard::Selection);
    QTest::mouseClick(editOf(c.box), Qt::MiddleButton, Qt::NoModifier, QPoint(4, 4));
    enter(other());
    const QString shown = qobject_cast<DateBox*>(c.box) ? static_cast<DateBox*>(c.box)->valueText()
                                                        : editOf(c.box)->text();
    EXPECT_EQ(shown.toStdString(), c.shown.toStdString());
    EXPECT_EQ(testsupport::msgBoxes().calls().size(), c.refused ? 1u : 0u) << messages().toStdString();
  }
}

// Text dropped onto a box goes in only where the clerk is: into the box with
// the focus, through the same checks as a paste, copied rather than taken
// from where it came. Before, a drop onto any box went in at once: an amount
// box that was never entered or left kept its totals as they were. An
// editable list took a drop while the clerk was elsewhere, and cut a text too
// long for it without a word.
TEST_F(MouseInput, DroppedTextGoesOnlyIntoTheBoxTheClerkIsIn) {
  const auto drop = [](QWidget* box, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint at(4, 4);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    if (!enter.isAccepted()) return Qt::IgnoreAction;
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction) << "the drag's source is told the text is copied";
    QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dropped);
    QApplication::processEvents();
    return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
  };
  const struct {
    const char* what;
    QWidget* box;
    bool entered;
    const char* dropped;
    const char* kept;
    Qt::DropAction action;
    size_t boxes;
  } cases[] = {
      {"onto a box the clerk is not in", name(), false, "1500", "0", Qt::IgnoreAction, 0},
      {"onto the box the clerk is in, where it falls", name(), true, "1500", "15000", Qt::CopyAction, 0},
      {"too long for the box", name(), true, "1,500,000,000円", "0", Qt::IgnoreAction, 1},
      {"onto an editable list the clerk is not in", editable(), false, "1500", "0", Qt::IgnoreAction, 0},
      {"onto the editable list the clerk is in", editable(), true, "1500", "15000", Qt::CopyAction, 0},
      {"too long for the editable list", editable(), true, "1,500,000,000円", "0", Qt::IgnoreAction, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::msgBoxes().reset();
    QLineEdit* edit = editOf(c.box);
    edit->setText("0");
    enter(c.entered ? c.box : other());
    edit->setCursorPosition(1);  // the text goes where it is dropped, at the box's left
    EXPECT_EQ(drop(edit, c.dropped), c.action);
    EXPECT_EQ(edit->text().toStdString(), c.kept);
    EXPECT_EQ(testsupport::msgBoxes().calls().size(), c.boxes) << messages().toStdString();
  }
}

// The wheel changes a choice or a date only in the box the clerk is in; over
// any other box it passes on (to the window or the list under it). An empty
// date box steps from today, by the wheel or its arrows, as by the arrow
// keys. Before, the wheel passing over a choice list changed its choice, and
// over an empty date box made it 1901/01/01; the save stored both.
TEST_F(MouseInput, WheelChangesOnlyTheBoxTheClerkIsIn) {
  const auto wheel = [](QWidget* box, int notches) {
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent turn(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &turn);
    return turn.isAccepted();
  };
  struct Case {
    const char* what;
    QWidget* box;
    bool entered;
    std::function<QString()> shown;
    QString after;
  };
  const Case cases[] = {
      {"a choice list passed over", list(), false, [this] { return list()->currentText(); }, "普通"},
      {"an empty date box passed over", emptyDate(), false, [this] { return emptyDate()->valueText(); }, ""},
      {"a date passed over", heldDate(), false, [this] { return heldDate()->valueText(); }, "2025/03/15"},
      {"the choice list the clerk is in", list(), true, [this] { return list()->currentText(); }, "軽"},
      {"the empty date box the clerk is in", emptyDate(), true, [this] { return emptyDate()->valueText(); },
       "2026/05/10"},
      {"the date the clerk is in", heldDate(), true, [this] { return heldDate()->valueText(); }, "2024/03/15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list()->setCurrentIndex(0);
    emptyDate()->setNull();
    heldDate()->setValue(QDate(2025, 3, 15));
    enter(c.entered ? c.box : other());
    EXPECT_EQ(wheel(c.box, 1), c.entered) << "a wheel the box does not take passes on";
    EXPECT_EQ(c.shown().toStdString(), c.after.toStdString());
    EXPECT_EQ(c.entered, c.box->hasFocus()) << "the wheel does not take the focus";
  }
  EXPECT_TRUE(testsupport::msgBoxes().calls().empty()) << messages().toStdString();
}
