/*
 * Keeps the stock-purchase record behind the purchase screen: starting a new record, loading a
 * stored car by its number, deleting it by flag, its repair lines and picture, and the lookup
 * captions that fill boxes from the pick window. Repair lines are edited in the work table
 * zai_t_op; lines_ mirrors it and is read again after each change, and Syuuri_Sum_p puts the sum
 * of the lines into cost box 12. All shown values go through PurchaseModel texts, with StockTables
 * mapping rows to boxes. Database errors are caught in each click handler and shown through
 * showProcedureError.
 */
#include "purchase/stockrecord.h"

#include <QFileInfo>
#include <QImageReader>

#include "common/counter.h"
#include "common/dbconn.h"
#include "common/amountbox.h"
#include "common/format.h"
#include "common/ini.h"
#include "common/picturefile.h"
#include "common/procerror.h"
#include "common/takentexts.h"
#include "pickers/pickcontext.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/picture.h"
#include "purchase/purchaseform.h"

namespace purchase {

using common::Number;
namespace mb = platform::mb;

namespace {

// Certificate fields: texts emptied, numbers "0" (the certificate frame owns their entry).
const QStringList kCertificateTexts = {"Text31", "Text32", "Text33", "Text34", "Text35", "Text5",  "Text6",
                                       "Text14", "Text15", "Text19", "Text24", "Text25", "Text26", "Text27",
                                       "Text28", "Text29", "Text59", "Combo3", "Combo4", "Combo5", "Combo6",
                                       "Combo9", "DBCombo4", "Label11", "Label40"};
// Number fields are set to "0" rather than emptied.
const QStringList kCertificateNumbers = {"Text7",  "Text8",  "Text9",  "Text10", "Text11", "Text12", "Text13",
                                         "Text16", "Text17", "Text18", "Text20", "Text21", "Text22", "Text23"};
// Boxes every new record empties (each save ends in one).
const QStringList kVehicleBoxes = {"Text1(1)", "Text1(2)", "Text1(3)", "Text1(4)", "Text1(5)"};
const QStringList kSellerBoxes = {"Text4(1)", "Text4(2)", "Text4(3)", "Text4(4)", "Text4(5)"};
const QStringList kEquipmentChecks = {"Check1", "Check2", "Check3", "Check4",  "Check5",  "Check6",
                                      "Check7", "Check8", "Check9", "Check10", "Check11", "Check12"};
const QStringList kPictureLabels = {"Label34", "Label35", "Label36", "Label37", "Label38"};
// The four axle weights of the certificate.
const QStringList kAxleWeights = {"Text20", "Text21", "Text22", "Text23"};

}  // namespace

QString stockNumberText(const Number& counter) { return common::slipNumberText(counter); }

StockRecord::StockRecord(PurchaseModel& model, PurchaseWindows& windows, const StockTables& tables)
    : model_(model), windows_(windows), tables_(tables) {}

// --- lifecycle ----------------------------------------------------------------

void StockRecord::emptyWorkTable() { common::MainDb().execute(QStringLiteral("DELETE FROM zai_t_op")); }

// The work table is emptied before readLines, so lines_ is empty and Form_Setp hides the grid; the
// certificate is cleared before rememberAxleWeights, so the remembered weights are those of the
// zeroed boxes. Label29 gets the next number from the ini counter.
void StockRecord::Siire_New_p() {
  PurchaseModel& m = model_;
  // Files added for the previous record are no longer followed.
  addedPictures_.forget();
  emptyWorkTable();
  readLines();
  Form_Setp();
  m.setText("Label29", stockNumberText(common::N_chk(common::DBGetF(common::IniKey::Siire_IDenNo))));
  m.setText("DTPicker1", platform::slashDateText(platform::today()));
  clearFields();
  m.Cost_Sum_p();
  m.setText("Label4", common::DBGetF(common::IniKey::Siire_INa01));
  m.setText("Label8", common::DBGetF(common::IniKey::Siire_INa02));
  m.setText("Label9", common::DBGetF(common::IniKey::Siire_INa03));
  m.setText("Text52", QString());
  m.setText("Text53", QString());
  for (const QString& name : kPictureLabels) m.setText(name, QString());
  clearCertificate();
  m.setText("Image1", QString());
  clearSelection();
  rememberAxleWeights();
  m.setMode(kNewRecord);
  m.Mode_DisP();
  m.Ruikata_Fr = false;
}

void StockRecord::clearFields() {
  PurchaseModel& m = model_;
  for (const QString& name : kVehicleBoxes) m.setText(name, QString());
  for (const char* name : {"Combo1", "Combo2", "Text36", "Text2"}) m.setText(name, QString());
  for (const QString& name : kEquipmentChecks) m.setChecked(name, false);
  for (const QString& name : kSellerBoxes) m.setText(name, QString());
  m.setText("Text4(6)", common::DBGetF(common::IniKey::kobutu_Kakunin));
  m.setChecked("Option1", false);
  m.setChecked("Option2", false);
  m.setChecked("Option3", true);
  m.setVisible("Frame5", false);
  // Boxes 1 to 5 take kSiireKin 1 to 5, boxes 6 to 8 are "0", and boxes 9 to 12 take kSiireKin 6
  // to 9: box 9 reads kSiireKin.at(6).
  for (int i = 1; i <= 5; ++i) m.setText(costBox(i), groupedOrAsIs(common::DBGetF(common::kSiireKin.at(i))));
  for (int i = 6; i <= 8; ++i) m.setText(costBox(i), QStringLiteral("0"));
  for (int i = 9; i <= 12; ++i)
    m.setText(costBox(i), groupedOrAsIs(common::DBGetF(common::kSiireKin.at(i - 3))));
  m.setText("Text51", groupedOrAsIs(common::DBGetF(common::IniKey::Siire_Kin10)));
}

void StockRecord::clearCertificate() {
  for (const QString& name : kCertificateTexts) model_.setText(name, QString());
  for (const QString& name : kCertificateNumbers) model_.setText(name, QStringLiteral("0"));
  model_.setText("DTPicker2", QString());
  model_.setText("DTPicker3", QString());
}

void StockRecord::clearSelection() {
  model_.setText("Label32", QString());
  model_.setVisible("Command2", false);
}

void StockRecord::rememberAxleWeights() {
  // Index 0 to 3 takes Text20 to Text23.
  for (int i = 0; i < 4; ++i) model_.JikuJyu()[size_t(i)] = amountOf(model_.text(kAxleWeights[i]));
}

// Returns what the window left in Win_Ret; callers take an empty text as nothing picked.
QString StockRecord::lookup(const QString& mode) {
  pickers::pickContext().Win_Mode = mode;
  if (windows_.lookup) windows_.lookup();
  return pickers::pickContext().Win_Ret;
}

// False when nothing is picked or the question is declined; true otherwise, also after an error
// has been shown. A number with no stock row gets a message and a new record.
bool StockRecord::BMed_Click() {
  const QString picked = lookup(QStringLiteral("zaiko"));
  if (picked.isEmpty()) return false;
  if (platform::msgBox(QStringLiteral("車両を読み込みますか？"), mb::Question | mb::YesNo, QStringLiteral("データ修正")) != mb::Yes)
    return false;
  try {
    const bool found = common::MainDb().scalar(QStringLiteral("SELECT 1 FROM zaiko WHERE den_no = ?"), {picked}).isValid();
    if (!found) {
      platform::msgBox(picked + QStringLiteral(" 在庫データが有りません。"));
      Siire_New_p();
      return true;
    }
    Siire_DisP(picked);
    model_.setMode(kStoredRecord);
    model_.Mode_DisP();
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("BMed_Click"), e);
  }
  return true;
}

// The number goes on the screen with the car's rows: a read that fails
// leaves the car shown under its own number, so that the next save or delete
// acts on the car the boxes show and not on the one picked.
void StockRecord::Siire_DisP(const QString& number) {
  StoredCar car = readCar(number);
  model_.setText("Label29", number);
  lines_ = std::move(car.lines);
  showStock(car.stock);
  clearSelection();
  // With no vehicle row the stock row and its lines stay shown, while the certificate is emptied
  // and the weights remembered as zeros.
  if (car.vehicle.eof()) {
    platform::msgBox(number + QStringLiteral(" 車両データが有りません。"));
    clearCertificate();
    model_.setText("Image1", QString());
    rememberAxleWeights();
    return;
  }
  tables_.vehicle.show(car.vehicle, model_);
  rememberAxleWeights();
  Pic_Mend_p();
}

// The car as one save left it: its stock row, its repair lines (copied to
// the work lines and read back) and its vehicle row are read in one
// transaction, so that another program's save cannot land between them. It
// ends before anything is shown; one that cannot commit leaves the work
// lines and the lines shown as they were.
StockRecord::StoredCar StockRecord::readCar(const QString& number) {
  platform::Database& db = common::MainDb();
  platform::Transaction tx(db);
  StoredCar car;
  car.stock = db.snapshot(QStringLiteral("SELECT * FROM zaiko WHERE den_no = ?"), {number});
  // The stock row is checked before the work table is emptied, so a number without one throws
  // while the work lines are still untouched.
  if (car.stock.eof()) throw platform::DbError(platform::dberr::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"));
  emptyWorkTable();
  // The lines keep their ids and their order, so the id put in Label32 by a grid click matches the
  // work row.
  db.execute(QStringLiteral("INSERT INTO zai_t_op (na, kin, no1, id) SELECT na, kin, no1, id FROM zai_op "
                            "WHERE no1 = ? ORDER BY id"),
             {number});
  car.lines = workLines();
  car.vehicle = db.snapshot(QStringLiteral("SELECT * FROM car WHERE den_no = ?"), {number});
  tx.commit();
  return car;
}

void StockRecord::showStock(const platform::Recordset& stock) {
  PurchaseModel& m = model_;
  tables_.stock.show(stock, m);
  m.setText("Text52", QString());
  // An empty entry line for the next repair line.
  m.setText("Text53", QStringLiteral("0"));
  Form_Setp();
  m.Cost_Sum_p();
}

bool StockRecord::BDel_Click() {
  // Deletes only while the delete button is shown.
  if (!model_.visible("BDel")) return false;
  if (platform::msgBox(QStringLiteral("選択データを削除しますか？"), mb::Question | mb::YesNo, QStringLiteral("削除確認")) != mb::Yes)
    return false;
  try {
    // The row is flagged, not removed; no changed row means the shown number is not in zaiko, and
    // success starts a new record.
    const int changed = common::MainDb().execute(QStringLiteral("UPDATE zaiko SET delfr = 1 WHERE den_no = ?"),
                                                 {model_.text("Label29")});
    if (changed == 0) {
      platform::msgBox(QStringLiteral("削除するデータが有りません。"));
      return false;
    }
    Siire_New_p();
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("BDel_Click"), e);
    return false;
  }
  return true;
}

void StockRecord::Pic_Mend_p() {
  // Label37 holds the file name under PicPath; an empty name only clears the picture.
  const QString name = model_.text("Label37");
  if (name.isEmpty()) {
    model_.setText("Image1", QString());
    return;
  }
  const QString path = common::dbModule().PicPath + name;
  // Not there (53), too large (7) or no picture (481): unreadablePicture says which.
  if (!QFileInfo(path).isFile() || !QImageReader(path).canRead() || platform::pictureTooLargeToRead(path).isValid()) {
    model_.setText("Image1", QString());
    const common::PictureFileError e = common::unreadablePicture(path);
    common::showProcedureError(QStringLiteral("Pic_Mend_p"), e.number, e.description);
    return;
  }
  model_.showPicture(path);
}

void StockRecord::BPrin_Click() {
  if (!model_.visible("BPrin")) return;
  try {
    // The picture window may change Label37, so the screen picture is loaded again afterwards.
    if (windows_.pictures) windows_.pictures();
    Pic_Mend_p();
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("BPrin_Click"), e);
  }
}

// The lambdas capture the model and this record by reference, so the host must not outlive them.
PictureWindowHost StockRecord::pictureHost() {
  PurchaseModel& m = model_;
  PictureWindowHost h;
  h.stockNumber = [&m] { return m.text(QStringLiteral("Label29")); };
  h.pictureName = [&m] { return m.text(QStringLiteral("Label37")); };
  h.handBack = [&m](const QString& name, const QString& count) {
    m.setText(QStringLiteral("Label37"), name);
    m.setText(QStringLiteral("Label38"), count);
  };
  h.clearScreenPicture = [&m] { m.setText(QStringLiteral("Image1"), QString()); };
  h.added = [this](const QString& folder, const QString& name) { addedPictures_.added(folder, name); };
  h.deleted = [this](const QString& folder, const QString& name) { addedPictures_.deleted(folder, name); };
  return h;
}

// The files this window added for the car go to the number shown, when
// they lie under another: the save gave the car another number than the one
// they were added under, or an earlier move could not take them. The
// estimate picture, the count and the screen picture follow the files to
// where they lie; a move that failed is told.
void StockRecord::picturesFollow() {
  const common::PictureMove moved = addedPictures_.move(model_.text("Label29"));
  common::showPictureMoveFailure(moved);
  if (moved.renamed.empty()) return;
  // The count is taken again from the folder of the first moved file, under the new number.
  model_.setText("Label38", QString::number(carPictureFiles(moved.renamed.front().folder, moved.to).size()));
  const QString shown = model_.text("Label37");
  for (const common::PictureRename& file : moved.renamed) {
    // Only the file that was on screen renames Label37 and reloads the picture.
    if (file.from != shown) continue;
    model_.setText("Label37", file.to);
    Pic_Mend_p();
  }
}

// --- repair lines ------------------------------------------------------------------

void StockRecord::readLines() { lines_ = workLines(); }

std::vector<RepairLine> StockRecord::workLines() const {
  std::vector<RepairLine> lines;
  platform::Recordset rs = common::MainDb().snapshot(QStringLiteral("SELECT id, na, kin FROM zai_t_op ORDER BY id"));
  lines.reserve(size_t(rs.count()));
  for (; !rs.eof(); rs.moveNext())
    lines.push_back({rs.integer("id"), rs.text("na"), rs.isNull("kin") ? QString() : common::N_chk(rs.value("kin")).toPlainText()});
  return lines;
}

// The grid shows only with at least one line.
void StockRecord::Form_Setp() { model_.setVisible("MSFlexGrid1", !lines_.empty()); }

void StockRecord::Syuuri_Sum_p() {
  const QVariant sum = common::MainDb().scalar(QStringLiteral("SELECT SUM(kin) FROM zai_t_op"));
  // The line sum goes into box 12 as yen, then the overall total is worked out again.
  model_.setText(costBox(12), common::formatNumber(common::N_chk(sum), common::fmt::Yen));
  model_.Cost_Sum_p();
}

void StockRecord::Command1_Click() {
  PurchaseModel& m = model_;
  if (m.text("Text52").isEmpty()) {
    platform::msgBox(QStringLiteral("作業内容を入力してください。"));
    return;
  }
  // The line and the cost total it goes into stay within the range.
  const Number kin = amountOf(m.text("Text53"));
  // The new total drops box 12 (the old line sum), adds the new amount and every other line; the
  // selected line is left out because the new amount replaces it. Total 500,000, box 12 30,000,
  // lines id 1 at 10,000 and id 2 at 20,000, editing id 2 to 25,000: 500,000 − 30,000 + 25,000 +
  // 10,000 = 505,000.
  Number total = m.costTotal() - amountOf(m.text(costBox(12))) + kin;
  for (const RepairLine& line : lines_)
    if (QString::number(line.id) != m.text("Label32")) total += common::N_chk(line.kin);
  if (!common::amountInRange(kin) || !common::amountInRange(total)) {
    platform::msgBox(QString::fromUtf16(common::kAmountRangeMessage));
    return;
  }
  try {
    platform::Database& db = common::MainDb();
    const QString na = m.text("Text52").trimmed();
    // A selected line (Label32) is updated by its id; otherwise a new line is added. Either way it
    // is tied to the shown number through no1.
    if (!m.text("Label32").isEmpty())
      db.execute(QStringLiteral("UPDATE zai_t_op SET na = ?, kin = ?, no1 = ? WHERE id = ?"),
                 {na, common::fieldValue(kin), m.text("Label29"), m.text("Label32").toLongLong()});
    else
      db.execute(QStringLiteral("INSERT INTO zai_t_op (na, kin, no1) VALUES (?, ?, ?)"),
                 {na, common::fieldValue(kin), m.text("Label29")});
    // The entry line is reset, the lines read again and the sum redone.
    m.setText("Text52", QString());
    m.setText("Label32", QString());
    m.setText("Text53", QStringLiteral("0"));
    readLines();
    Syuuri_Sum_p();
    m.setVisible("Command2", false);
    Form_Setp();
  } catch (const std::exception& e) {
    common::showProcedureError(QStringLiteral("Command1_Click"), e);
  }
}

void StockRecord::MSFlexGrid1_Click(int row) {
  // Rows outside lines_ are ignored.
  if (row < 0 || row >= int(lines_.size())) return;
  const RepairLine& line = lines_[size_t(row)];
  model_.setText("Text52", line.na);
  model_.setText("Text53", common::formatNumber(common::N_chk(line.kin), u"##,###,##0"));
  model_.setText("Label32", QString::number(line.id));
  model_.setVisible("Command2", true);
}

void StockRecord::Command2_Click() {
  PurchaseModel& m = model_;
  if (m.text("Label32").isEmpty()) {
    platform::msgBox(QStringLiteral("削除するデータを選択してください。"));
    return;
  }
  // If the answer is No, the selection stays but the delete button is still hidden below; an error
  // returns before that.
  if (platform::msgBox(QStringLiteral("データを削除しますか？"), mb::YesNo | mb::Critical, QStringLiteral("データ削除")) == mb::Yes) {
    try {
      common::MainDb().execute(QStringLiteral("DELETE FROM zai_t_op WHERE id = ?"), {m.text("Label32").toLongLong()});
      m.setText("Text52", QString());
      m.setText("Label32", QString());
      m.setText("Text53", QStringLiteral("0"));
      readLines();
      Syuuri_Sum_p();
    } catch (const std::exception& e) {
      common::showProcedureError(QStringLiteral("Command2_Click"), e);
      return;
    }
  }
  m.setVisible("Command2", false);
  Form_Setp();
}

// --- lookup captions -----------------------------------------------------------------

namespace {

// The characters the screen's table lets `box` hold; 0: no limit.
int typingLimit(const QString& box) {
  // The first control of that name gives the limit.
  for (const platform::forms::Control& c : purchaseForm().controls)
    if (c.name == box) return c.maxLength;
  return 0;
}

}  // namespace

void StockRecord::takePicked(const QString& box, const QString& picked) {
  common::TakenTexts taken;
  // The picked text is cut to the box's limit; report tells the user of any cut.
  model_.setText(box, taken.fit(picked, {.characters = typingLimit(box)}));
  taken.report();
}

QString StockRecord::Label6_Click() {
  const QString picked = lookup(QStringLiteral("mt"));
  if (picked.isEmpty()) return QString();
  takePicked("Text1(3)", picked);
  return QStringLiteral("Text1(3)");
}

QString StockRecord::Label14_Click() {
  const QString picked = lookup(QStringLiteral("siire"));
  if (picked.isEmpty()) return QString();
  takePicked("Text2", picked);
  // A Win_Kin of "00" from this pick sets Label57 and shows Frame5; any other value clears and
  // hides them.
  const bool register_ = pickers::pickContext().Win_Kin == QLatin1String("00");
  model_.setText("Label57", register_ ? QStringLiteral("00") : QString());
  model_.setVisible("Frame5", register_);
  return QStringLiteral("Text2");
}

QString StockRecord::Label28_Click() {
  const QString picked = lookup(QStringLiteral("syuuri"));
  // Names Text52 for focus even when nothing was picked, unlike the other captions.
  if (!picked.isEmpty()) takePicked("Text52", picked);
  return QStringLiteral("Text52");
}

}  // namespace purchase
