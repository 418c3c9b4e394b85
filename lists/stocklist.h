#pragma once
// The stock list 在庫一覧処理 without its window: every unsold car, narrowed
// by a text in one of four columns or by a range of the planned sale price,
// and the chosen car with its picture. It only reads zaiko.
#include <QImage>
#include <QString>

#include "common/listscreen.h"

namespace lists {

// Option1 .. Option5 of the search frame.
enum class StockSearch { Name = 1, Mission, Colour, Fuel, Price };
// The column a text search looks in (none for the price search).
QString searchedColumn(StockSearch search);

class StockList {
 public:
  // The boxes as the user sees them.
  QString Text1;  // search text (options 1 to 4)
  QString Text2;  // lower price (option 5)
  QString Text3;  // upper price

  StockSearch search() const { return search_; }

  // The default list: every car not sold or deleted, oldest purchase first.
  void Zaiko_List_p();
  // Text1 changed: the text found anywhere in the chosen column (with the
  // price search chosen, the list is read again as it stands).
  void textSearch();
  // Enter in Text3: Text3 formatted, the cars priced from Text2 to Text3,
  // both included, in table order.
  void priceSearch();
  // Text2 left: formatted "#,##0" (no number counts 0).
  void leaveLowerPrice();
  // Option1 .. Option4 (Moji_Mode_p) and Option5 (Kin_Mode_p): the default
  // list, then the three boxes emptied in order; emptying a Text1 that held
  // text searches again on the new column.
  void chooseSearch(StockSearch search);

  // Form_Setp: the grid shows only while the list has rows.
  bool gridShown() const { return !screen_.list().rows.empty(); }
  const platform::forms::GridData& list() const { return screen_.list(); }
  common::ListScreen& screen() { return screen_; }

  // The chosen car's labels.
  struct Chosen {
    QString Label7;   // purchase date
    QString Label8;   // car name, "　", grade
    QString Label9;   // first-registration year
    QString Label10;  // stock number
    QString Label5;   // picture file name
  };
  // The row pick (row 0 is the first car). A row that does not exist shows
  // "データ無し" and changes nothing; the answer says whether a car was chosen.
  bool pickRow(int row);
  const Chosen& chosen() const { return chosen_; }

  // Pic_Mend_p: the chosen car's picture from the PicturePath folder. A null
  // image hides the picture box: no picture name, or a file that is missing,
  // not a plain file name or not a picture (these show the procedure box).
  QImage Pic_Mend_p() const;

 private:
  void show(common::ListDescription list);

  StockSearch search_ = StockSearch::Name;
  Chosen chosen_;
  common::ListScreen screen_;
};

}  // namespace lists
