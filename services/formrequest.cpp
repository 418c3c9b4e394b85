#include "services/formrequest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <utility>
#include <vector>

#include "common/format.h"
#include "common/frame_registry.h"
#include "common/ini.h"
#include "common/procerror.h"
#include "common/text.h"
#include "common/values.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/net.h"
#include "platform/wholefile.h"
#include "services/makerweb.h"
#include "services/pricelist.h"
#include "services/pricetable.h"

namespace services {
namespace {

using namespace platform;

const QString kOrderTitle = QStringLiteral("発注");
const QString kPriceTitle = QStringLiteral("価格計算");
const QString kDownloadTitle = QStringLiteral("価格表ダウンロード");
const QString kScreenTitle = QStringLiteral("専用注文書発注");
const QString kNeedHyphen = QStringLiteral("－を加えて、１２文字以上で入力してください。");

// The orderer's fields and their `ini` rows, in the order the order stores them.
const std::pair<const char*, common::IniKey> kStored[] = {
    {"Text1", common::IniKey::Tuumon_UserMail},        {"DTPicker1", common::IniKey::Tuumon_UserDate},  {"Combo1", common::IniKey::Tuumon_UserkEN},
    {"Combo2", common::IniKey::Tuumon_UserNen},        {"Text2", common::IniKey::Tuumon_UserAddres},    {"Text3", common::IniKey::Tuumon_UserCompany},
    {"Text4", common::IniKey::Tuumon_UserTel},         {"Text5", common::IniKey::Tuumon_UserFax},       {"Text6", common::IniKey::Tuumon_UserStaff},
    {"Text7", common::IniKey::Tuumon_UserStaffKana},   {"Text8", common::IniKey::Tuumon_UserEMail},     {"Combo3", common::IniKey::Tuumon_UserSuu},
    {"Text9", common::IniKey::Tuumon_UserMemo},
};

const char* const kPriceLabels[] = {"Label18", "Label19", "Label20", "Label21"};

// Deletes the files of a folder the system made (read-only ones too).
void emptyFolder(const QString& folder) {
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
    QFile file(f.filePath());
    file.setPermissions(file.permissions() | QFile::WriteOwner);
    file.remove();
  }
}

bool writeFile(const QString& path, const QByteArray& bytes) { return platform::replaceFile(path, bytes) == 0; }

QString yen(const common::Number& n) { return common::formatNumber(n, u"#,##0"); }

}  // namespace

const FormRequest::FreeMail& FormRequest::freeMail() {
  static const FreeMail mail{QStringLiteral("フリーメール"),
                             {QStringLiteral("freemail.example.jp"), QStringLiteral("fmail.example.jp")}};
  return mail;
}

QString FormRequest::dataFolder() { return common::regGet(common::RegKey::AppDatPath); }

QString FormRequest::scratchFolder() {
  // Only a data folder named in full has a scratch folder: an empty, relative
  // or root setting would name "/tmp" or a folder under wherever the program
  // was started, which the system did not make and must not empty.
  const QString data = dataFolder();
  if (!QDir::isAbsolutePath(data) || QDir(data).isRoot()) return QString();
  return data + QStringLiteral("/tmp");
}
QString FormRequest::priceTablePath() const { return dataFolder() + '/' + tableName_ + QStringLiteral(".mdb"); }

QString FormRequest::text(const QString& box) const {
  const auto it = texts_.find(box);
  return it == texts_.end() ? QString() : it->second;
}

void FormRequest::setText(const QString& box, const QString& text) { texts_[box] = text; }

common::Caret FormRequest::gotFocus(const QString&) { return common::Caret::End; }

bool FormRequest::lostFocus(const QString& box) {
  if (box == QLatin1String("Text8")) Text8_LostFocus();
  return false;
}

QString FormRequest::focusTarget(const QString& box, common::ChainKey key) const {
  if (key != common::ChainKey::Enter) return QString();
  static const std::map<QString, QString> chain = {{"Text1", "Combo1"}, {"Text2", "Text3"}, {"Text3", "Text4"},
                                                   {"Text6", "Text7"},  {"Text7", "Text8"}, {"Text8", "Combo3"},
                                                   {"Text9", "申請"}};
  const auto it = chain.find(box);
  return it == chain.end() ? QString() : it->second;
}

QString FormRequest::enterInNumber(const QString& box) {
  if (text(box).size() >= 12) return box == QLatin1String("Text4") ? QStringLiteral("Text5") : QStringLiteral("Text6");
  msgBox(kNeedHyphen, mb::Critical, kOrderTitle);
  return QString();
}

QString FormRequest::picked(const QString& combo) {
  if (combo == QLatin1String("Combo1")) return QStringLiteral("Combo2");
  if (combo == QLatin1String("Combo2")) return QStringLiteral("Text2");
  Price_ReCalcP();
  return QStringLiteral("Text9");
}

bool FormRequest::freeMailWarning(int domain) {
  const FreeMail& mail = freeMail();
  const QString at = QLatin1Char('@') + mail.domains[domain];
  if (!text("Text8").contains(at, Qt::CaseSensitive)) return false;
  msgBox(mail.company + QStringLiteral("社の「メール送信者ガイドライン」変更に伴い\r\n\r\n") + at +
             QStringLiteral("　のメールアドレスには、送信できない場合があります"),
         mb::Critical, QStringLiteral("メール登録"));
  return true;
}

void FormRequest::Text8_LostFocus() {
  if (!freeMailWarning(0)) freeMailWarning(1);
}

void FormRequest::start() {
  tableName_.clear();
  setPriceState(PriceState::NoTable);
  const QString scratch = scratchFolder();
  if (scratch.isEmpty()) {
    // No data folder to work in: told, nothing emptied, no price table;
    // orders stay possible.
    common::showProcedureError(QStringLiteral("DBT_MakeP"), 76,
                               QStringLiteral("パスが見つかりません。 ") + QDir::toNativeSeparators(dataFolder()));
    return;
  }
  if (!QFileInfo(scratch).isDir() && !QDir().mkdir(scratch))
    common::showProcedureError(QStringLiteral("DBT_MakeP"), 76,
                               QStringLiteral("パスが見つかりません。 ") + QDir::toNativeSeparators(scratch));
  emptyFolder(scratch);

  // The price list. A failed fetch is the state without a table, silently:
  // orders stay possible.
  const net::FetchResult list = net::fetch(makerFileAddress(QStringLiteral("price.txt")));
  if (list.ok) {
    writeFile(scratch + QStringLiteral("/Price.txt"), list.body);
    tableName_ = services::priceTableName(list.body);
  }
  if (tableName_.isEmpty())
    setPriceState(PriceState::NoTable);
  else
    setPriceState(QFileInfo::exists(priceTablePath()) ? PriceState::Price : PriceState::Download);
}

void FormRequest::setPriceState(PriceState state) {
  priceState_ = state;
  frameShown_ = state == PriceState::Price;
}

void FormRequest::clearPrices() {
  for (const char* label : kPriceLabels) setText(QString::fromLatin1(label), QString());
}

void FormRequest::User_DisP() {
  for (const auto& [box, key] : kStored) {
    const QString b = QString::fromLatin1(box);
    if (b == QLatin1String("DTPicker1") || b == QLatin1String("Combo3")) continue;  // never read back
    setText(b, common::DBGetF(key));
  }
  if (text("Text9").isEmpty()) setText("Text9", QStringLiteral("特になし"));
  setText("DTPicker1", platform::today().toString(QStringLiteral("yyyy/MM/dd")));
  clearPrices();
}

QString FormRequest::checkOrder() const {
  const auto fail = [](const QString& message, const char* box) {
    msgBox(message, mb::Critical, kOrderTitle);
    return QString::fromLatin1(box);
  };
  const qsizetype postal = text("Text1").size();
  if (postal == 7) return fail(QStringLiteral("　－　を加えてください。"), "Text1");
  if (postal < 7 || postal > 8) return fail(QStringLiteral("正しい、郵便番号を入力してください。"), "Text1");
  const std::pair<const char*, const char*> required[] = {
      {"Combo1", "都道府県を入力してください。"}, {"Combo2", "営業年数を入力してください。"},
      {"Text2", "塗装府県以外の住所を入力してください。"}, {"Text3", "会社名を入力してください。"},
      {"Text4", nullptr}, {"Text5", nullptr}, {"Text6", "担当者名を入力してください。"},
      {"Text7", "担当者名　カナを入力してください。"}, {"Text8", "メールアドレスを入力してください。"},
      {"Combo3", "注文部数を入力してください。"}};
  for (const auto& [box, message] : required) {
    const QString value = text(QString::fromLatin1(box));
    if (!message && value.size() < 12) return fail(kNeedHyphen, box);
    if (message && value.isEmpty()) return fail(QString::fromUtf8(message), box);
  }
  return QString();
}

// One write, all or nothing: under another program's lock the clerk sees one
// box after one wait. A failed store does not stop the order.
void FormRequest::store() {
  std::vector<common::IniValue> values;
  for (const auto& [box, key] : kStored) values.push_back({key, text(QString::fromLatin1(box))});
  common::writeIniValuesReported(values, common::IniRows::FirstOrAdd, QStringLiteral("申請_Click"));
}

OrderForm FormRequest::orderForm() const {
  OrderForm f;
  f.books = text("Combo3");
  f.amount = text("Label18");
  f.shipping = text("Label19");
  f.cashOnDelivery = text("Label20");
  f.total = text("Label21");
  f.orderDate = text("DTPicker1");
  f.postalCode = text("Text1");
  f.prefecture = text("Combo1");
  f.yearsInBusiness = text("Combo2");
  f.address = text("Text2");
  f.company = text("Text3");
  f.telephone = text("Text4");
  f.fax = text("Text5");
  f.staff = text("Text6");
  f.staffKana = text("Text7");
  f.mailAddress = text("Text8");
  f.remarks = text("Text9");
  return f;
}

FormRequest::OrderEnd FormRequest::order() {
  if (const QString focus = checkOrder(); !focus.isEmpty()) return {focus, false};
  freeMailWarning(0);
  freeMailWarning(1);
  if (frameShown_) Command3_Click();
  const QString total = text("Label21");
  if (common::N_chk(total) > common::Number(0))
    msgBox(QStringLiteral("お支払い金額は 税込、") + common::fullWidthForms(total) + QStringLiteral(" 円 です。"),
           mb::Information, kPriceTitle);
  if (common::DBGetF(common::IniKey::Tuumon_UserCompany).isEmpty())
    msgBox(QStringLiteral("初回、注文時は、注文内容の確認をさせていただきます。"), mb::Critical, kScreenTitle);
  if (msgBox(text("Combo3") + QStringLiteral(" 、注文書を発注しますか？"), mb::YesNo, kScreenTitle) != mb::Yes)
    return {};
  store();
  Mail_SendP(kOrderMailSubject, orderMailBody(orderForm()));
  return {QString(), true};
}

void FormRequest::Command2_Click() {
  const QString scratch = scratchFolder();
  if (tableName_.isEmpty() || scratch.isEmpty()) return;
  emptyFolder(scratch);
  const QString fileName = tableName_ + QStringLiteral(".mdb");
  const QString staged = scratch + '/' + fileName;
  const QString failed = QStringLiteral("ダウンロードが失敗しました。");
  const net::FetchResult table = net::fetch(makerFileAddress(fileName));
  if (!table.ok || !writeFile(staged, table.body)) {
    // Nothing came (no server, a refused certificate, an error page, a
    // transfer cut short): the clerk is told, the data folder is untouched.
    setText("Label21", QString());
    frameShown_ = false;
    msgBox(failed, mb::Information, kDownloadTitle);
    return;
  }
  msgBox(QStringLiteral("解凍します。"), mb::Information, kDownloadTitle);
  // Only a file the calculation can read takes the price table's place, so
  // that a damaged download never leaves the screen with a table that fails
  // every calculation and no button to fetch it again. Into the data folder
  // under a temporary name, renamed into place.
  const bool placed =
      isPriceTable(staged) && writeFile(priceTablePath(), table.body) && QFileInfo::exists(priceTablePath());
  msgBox(placed ? QStringLiteral("ダウンロードが完了しました。") : failed, mb::Information, kDownloadTitle);
  setText("Label21", QString());
  setPriceState(placed ? PriceState::Price : PriceState::Download);
}

void FormRequest::Command3_Click() {
  if (priceState_ != PriceState::Price) return;
  // Every figure goes, not only the total: a calculation that gives no price
  // must not leave the figures of an earlier one for the order mail.
  clearPrices();
  if (text("Combo1").isEmpty()) {
    msgBox(QStringLiteral("発送先住所、不明 計算出来ません。"), mb::Critical, kPriceTitle);
    return;
  }
  if (text("Combo3").isEmpty()) {
    msgBox(QStringLiteral("発送部数、不明 計算出来ません。"), mb::Critical, kPriceTitle);
    return;
  }
  try {
    calculate();
  } catch (const std::exception&) {
    // A missing or damaged table, a missing column, a Null value: the
    // frame goes, without a message.
    clearPrices();
    frameShown_ = false;
  }
}

void FormRequest::calculate() {
  const std::optional<PriceRow> row = findPriceRow(priceTablePath(), text("Combo1"));
  if (!row) {
    msgBox(QStringLiteral("金額が計算出来ません。"), mb::Critical, kPriceTitle);
    return;
  }
  const int books = Suu_GetP(text("Combo3"));
  if (books == 0) return;
  const Price p = priceOf(*row, books);
  setText("Label18", yen(p.amount));
  setText("Label19", yen(p.shipping));
  setText("Label20", yen(p.cashOnDelivery));
  setText("Label21", yen(p.total));
}

void FormRequest::Price_ReCalcP() {
  if (priceState_ == PriceState::Price && !text("Combo1").isEmpty() && !text("Combo3").isEmpty()) Command3_Click();
}

}  // namespace services
