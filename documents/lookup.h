#pragma once
// The document programs' lookup window "ウィンドウ処理": customers and
// vehicles of the sister product's database, saved buy-back contracts of the
// main database. The host puts the request into Win_Mode (and, in vehicle
// mode, a text into Win_Ret), shows the window modally and reads the picked
// key from Win_Ret; empty means nothing was picked.
//
//   pickers::pickContext().Win_Mode = "car";
//   pickers::pickContext().Win_Ret.clear();
//   documents::showLookup(documents::garageCertLookup());   // lookup_view.h
//   if (!pickers::pickContext().Win_Ret.isEmpty()) ... the vehicle's code
//
// The two programs' copies differ only in data: the word of the vehicle
// request and the rule that decides what a pick answers.
#include <QString>

#include "common/listscreen.h"
#include "pickers/pickcontext.h"

namespace documents {

struct LookupHost {
  QString vehicleMode;  // the Win_Mode word of the vehicle list
  // True: a customer or vehicle answers its code only when its name `na` is
  // filled; false: the code whenever it is filled.
  bool nameMustBeFilled = false;
  // The customer ("tokui22") and contract ("kaitori") lists offered too.
  bool customersAndContracts = false;
};

LookupHost garageCertLookup();  // "car"
LookupHost buyBackLookup();     // "syaryo", "tokui22", "kaitori"

// The switch of the sort button: kept for the program's run, across the
// window's openings. The first press orders by vehicle code.
struct LookupSession {
  bool orderByUser = false;  // the next press orders by the user's code
};
LookupSession& lookupSession();
// Tests: the switch as at a program's start.
void resetLookupSession();

class DocumentLookup {
 public:
  enum class Mode { None, Customer, Vehicle, Contract };
  enum class PickResult {
    Picked,  // Win_Ret answered (empty for a row without key): unload
    NoData,  // the list is empty: "データがありません。" shown, the window stays
  };

  DocumentLookup(const LookupHost& host, pickers::PickContext& pick, LookupSession& session);

  // Opening: the mode and the text passed in, the titles, the opening list.
  void open();

  Mode mode() const { return mode_; }
  QString title() const;
  QString searchHeading() const;  // Label2
  bool nameBoxShown() const { return mode_ == Mode::Customer || mode_ == Mode::Vehicle; }
  bool vehicleBoxesShown() const { return mode_ == Mode::Vehicle; }  // Label3, Text2, soto

  // The name box Text1 and the registration-number box Text2 changed: the
  // list of the search.
  void nameChanged(const QString& text);
  void numberChanged(const QString& text);
  // The sort button: the whole vehicle list by vehicle code, then by the
  // user's code, alternately.
  void sort();

  const platform::forms::GridData& list() const { return screen_.list(); }
  common::ListScreen& screen() { return screen_; }

  // The pick of list row `row` (0 = the first row; -1 = none current).
  PickResult pick(int row);
  // Esc and the close box: nothing picked.
  void cancel() { pick_.Win_Ret.clear(); }

 private:
  void show(common::ListDescription list, const QString& routine);

  LookupHost host_;
  pickers::PickContext& pick_;
  LookupSession& session_;
  Mode mode_ = Mode::None;
  common::ListScreen screen_;
};

}  // namespace documents
