#pragma once
// The buy-back contract record: one row of `kaitori` per contract, numbered
// from the document counter `Kaitori_ADenNo` (series from 800001). A model
// without widgets: the screen's boxes are texts and check states by control
// name ("Text1(8)", "Check21", "Label29"), the date picker a date; the
// buyback screen binds them.
//
//   BuyBackRecord r(db, [](const QString& box) { focus box });
//   r.Kaitori_New_p();          // a new contract with the counter's number
//   r.setText("Text1(1)", "カローラ"); ... r.save();
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/db.h"

namespace documents {

class BuyBackRecord {
 public:
  enum Mode { NewContract = 1, SavedContract = 5 };
  using FocusRequest = std::function<void(const QString& box)>;

  BuyBackRecord(platform::Database& db, FocusRequest focus = {});

  // The boxes the record fills and reads, in the order a save writes them.
  static const QStringList& textBoxes();
  static const QStringList& checkBoxes();

  QString text(const QString& box) const { return texts_.value(box); }
  void setText(const QString& box, const QString& text) { texts_[box] = text; }
  bool checked(const QString& box) const { return checks_.value(box); }
  void setChecked(const QString& box, bool on) { checks_[box] = on; }
  QDate date() const { return date_; }
  void setDate(const QDate& d) { date_ = d; }
  Mode mode() const { return mode_; }
  QString number() const { return texts_.value("Label29"); }

  // A new contract: the counter's number, today, every box empty, mode 1.
  void Kaitori_New_p();
  // The save of "保存 F12". True when the contract was stored (the screen
  // then shows a new contract); false when a message stopped it.
  bool save();
  // Shows the stored contract `number` (picked in the lookup window, the
  // question answered). False when it is no longer stored: its message,
  // then a new contract.
  bool load(const QString& number);
  // The delete of "削 除 F9" on a shown contract: asks, deletes, shows a new
  // contract. True when the row was deleted.
  bool remove();

 private:
  bool stored(const QString& number);
  bool insertNew();
  bool rewriteShown();
  QVariantList rowValues() const;
  void show(const platform::RowView& row);
  void requestFocus(const QString& box) const;

  platform::Database& db_;
  FocusRequest focus_;
  QHash<QString, QString> texts_;
  QHash<QString, bool> checks_;
  QDate date_;
  Mode mode_ = NewContract;
};

}  // namespace documents
