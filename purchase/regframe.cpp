/*
 * Builds the certificate frame of a PurchaseScreen: a RegData model and a CertificateImport that
 * both read and write the screen's PurchaseModel through ModelFields, plus the widget bindings.
 * Neither moves focus itself; each request lands in pendingFocus_, and every entry point (a chain
 * step, QR, Label80) clears it before the call and hands the result back through takeFocus. The
 * lookup flag and axle weights point into the screen's model, so RegData and the stock record see
 * the same values.
 */
#include "purchase/regframe.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

#include "common/dbconn.h"
#include "common/ini.h"
#include "pickers/pickcontext.h"
#include "platform/forms_pickwindow.h"
#include "purchase/picturewindowview.h"
#include "purchase/purchasescreen.h"

namespace purchase {

// Holds a reference, so the model must outlive these field texts.
class ModelFields : public FieldTexts {
 public:
  explicit ModelFields(PurchaseModel& model) : model_(model) {}
  QString text(const QString& control) const override { return model_.text(control); }
  void setText(const QString& control, const QString& value) override { model_.setText(control, value); }

 private:
  PurchaseModel& model_;
};

RegFrame::RegFrame(PurchaseScreen& screen)
    : QObject(&screen), screen_(screen), fields_(std::make_unique<ModelFields>(screen.model())) {
  PurchaseModel& model = screen.model();
  RegDataHost host;
  host.fields = fields_.get();
  host.screenMode = [&model] { return model.mode(); };
  // A null database tells RegData the link to the sister product is closed; it is asked at each
  // use, so the SeibiOn state at that moment counts.
  host.linkDb = []() -> platform::Database* {
    return common::dbModule().SeibiOn ? &common::SeibiDb() : nullptr;
  };
  host.setting = [](common::IniKey key) { return common::DBGetF(key); };
  // Win_Kin is cleared first so an index name left by an earlier pick is not returned; an empty
  // Win_Ret after the window means nothing was picked.
  host.pickMaker = [this](const QString& current) -> std::optional<MakerPick> {
    pickers::PickContext& pick = pickers::pickContext();
    pick.Win_Mode = QStringLiteral("syamei1");
    pick.Win_Ret = current;
    pick.Win_Kin.clear();
    if (screen_.windows().lookup) screen_.windows().lookup();
    if (pick.Win_Ret.isEmpty()) return std::nullopt;
    return MakerPick{pick.Win_Ret, pick.Win_Kin};
  };
  host.focus = [this](const QString& control) { pendingFocus_ = control; };
  host.carNamesChanged = [this](const QStringList& names) { showCarNames(names); };
  // Pointers into the screen's model, so RegData keeps no copies of the lookup flag or the
  // weights.
  host.lookupFound = &model.Ruikata_Fr;
  host.axleWeights = &model.JikuJyu();
  data_ = std::make_unique<RegData>(host);

  CertificateHost cert;
  cert.fields = fields_.get();
  cert.focus = [this](const QString& control) { pendingFocus_ = control; };
  cert.loadCarNames = [this](const QString& maker) { data_->loadCarNames(maker); };
  cert.linkOpen = [] { return common::dbModule().SeibiOn; };
  cert.filled = [this] { data_->rememberAxleWeights(); };
  cert.busy = [](bool on) {
    if (on)
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QGuiApplication::restoreOverrideCursor();
  };
  // The lambda reads chooser_ at call time, so the chooser set below or later by setFileChooser is
  // used; with none set the import gets no file.
  import_ = std::make_unique<CertificateImport>(
      cert, [this](const common::OpenFileRequest& request) -> std::optional<QString> {
        return chooser_ ? chooser_(request) : std::nullopt;
      });
  chooser_ = common::openFileDialogChooser(&screen.form());

  // A new modal picture window is built on each press, around the current record's picture host.
  screen.windows().pictures = [this] {
    const common::FileChooser chooser = [this](const common::OpenFileRequest& request) -> std::optional<QString> {
      return chooser_ ? chooser_(request) : std::nullopt;
    };
    PictureWindowView window(screen_.record().pictureHost(), chooser);
    window.exec();
  };
  installRules();
  bindWidgets();
}

RegFrame::~RegFrame() = default;

void RegFrame::setFileChooser(common::FileChooser chooser) { chooser_ = std::move(chooser); }

// swap empties pendingFocus_ as it hands the name out, so a focus request is delivered once.
QString RegFrame::takeFocus() {
  QString focus;
  focus.swap(pendingFocus_);
  return focus;
}

void RegFrame::installRules() {
  PurchaseModel& model = screen_.model();
  std::vector<ChainStep> chain;
  for (const QString& box : RegData::entryControls()) {
    model.onEntry(box, [this, box] { return data_->gotFocus(box); });
    model.onLeave(box, [this, box] {
      data_->leave(box);
      return false;
    });
    ChainStep step;
    step.box = box;
    // The step clears old requests, lets RegData act on the key and returns the control it asked
    // for, or an empty name when it asked none.
    step.target = [this, box](ChainKey key) {
      pendingFocus_.clear();
      data_->key(box, key);
      return takeFocus();
    };
    chain.push_back(step);
  }
  model.addChain(chain);
}

void RegFrame::bindWidgets() {
  platform::forms::Form& form = screen_.form();
  for (const RegFieldSpec& spec : regFieldSpecs()) {
    const QString name = QString::fromLatin1(spec.control);
    QWidget* w = form.control(name);
    if (!w) continue;
    if (*spec.tip) w->setToolTip(QString::fromUtf8(spec.tip));
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit || !spec.upperCase) continue;
    // Typed letters turn to upper case at once; the caret stays.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, name](const QString& text) {
      const QString upper = data_->changed(name, text);
      if (upper == text) return;
      const int caret = edit->cursorPosition();
      edit->setText(upper);
      edit->setCursorPosition(caret);
      screen_.model().setText(name, upper);
    });
  }
  for (const char* name : {"Combo3", "Combo4", "Combo5", "Combo6", "Combo9"}) {
    auto* combo = form.control<QComboBox>(QString::fromLatin1(name));
    if (!combo || combo->count() > 0) continue;
    const QString typed = combo->currentText();
    combo->addItems(regComboItems(QString::fromLatin1(name)));
    combo->setEditText(typed);
  }
  if (QWidget* maker = form.control(QStringLiteral("Label80")))
    platform::forms::onEvent(maker, QEvent::MouseButtonRelease, [this] { Label80_Click(); });
  if (auto* qr = form.control<QAbstractButton>(QStringLiteral("QR")))
    connect(qr, &QAbstractButton::clicked, this, [this] { QR_Click(); });
}

void RegFrame::showCarNames(const QStringList& names) {
  auto* combo = screen_.form().control<QComboBox>(QStringLiteral("DBCombo4"));
  if (!combo) return;
  // The typed text comes from the model, and the blocker keeps clear, addItems and setEditText
  // from emitting the combo's change signals.
  const QString typed = screen_.model().text(QStringLiteral("DBCombo4"));
  const QSignalBlocker quiet(combo);
  combo->clear();
  combo->addItems(names);
  combo->setEditText(typed);
}

void RegFrame::QR_Click() {
  // Both clicks run through screen_.run and return the control to focus, or an empty name.
  screen_.run([this] {
    pendingFocus_.clear();
    import_->QR_Click();
    return takeFocus();
  });
}

void RegFrame::Label80_Click() {
  screen_.run([this] {
    pendingFocus_.clear();
    data_->Label80_Click();
    return takeFocus();
  });
}

}  // namespace purchase
