#pragma once
// The master lookup window tokui: customers, their vehicles, insurers and
// staff of the sister product's database, accessories and special
// equipment of the main database. The request in Win_Mode chooses the
// list; a pick answers in Win_Ret (and Win_Kin for a master line).
#include <QString>

#include "common/listscreen.h"
#include "pickers/pickcontext.h"

namespace pickers {

using platform::forms::GridData;

class MasterLookup {
 public:
  enum class Request { Unknown, Accessory, SpecialSpec, Vehicle, Customer, Insurer, Staff };
  enum class PickResult {
    Picked,  // Win_Ret answered (empty for a row without code or name): unload
    NoData,  // no such row: "データがありません。" shown, the window stays
  };

  explicit MasterLookup(PickContext& pick);

  // Window load: the request, the search text passed in by "car", Win_Ret emptied.
  void load();
  // Window activation: the first rows of the request's list ("フラグエラー"
  // for an unknown one); the rest are read as the grid is scrolled.
  void activate();
  // The search box changed: the list built again from its text.
  void search(const QString& text);

  Request request() const { return request_; }
  QString heading() const;
  bool searchVisible() const;
  // The narrowed window (4300 twips, grid 3600) for the short lists.
  bool narrow() const;
  const QString& searchText() const { return searchText_; }
  const GridData& list() const { return screen_.list(); }
  common::ListScreen& screen() { return screen_; }

  PickResult pick(int row);

 private:
  void build();

  PickContext& pick_;
  Request request_ = Request::Unknown;
  QString searchText_;
  common::ListScreen screen_;
};

}  // namespace pickers
