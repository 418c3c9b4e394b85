/*
 * Holds every control's text in a name-ordered map whose nodes never move, reached through a hash
 * of pointers (places_) and, for numbered boxes, a vector of pointers, so text and setText find a
 * box in one probe. The entry, leave and chain rules are tables consulted by gotFocus, lostFocus
 * and focusTarget; shown and restoreShown snapshot and put back the whole screen.
 */
#include "common/boxmodelbase.h"

#include "common/amountbox.h"
#include "common/ini.h"

namespace common {

// Merges two name-sorted lists. For example, texts_ {A, C} and shown {A:x, B:y, D:z} give A=x; B
// is placed before C is reached; C, absent from `shown`, is emptied but not erased; the tail loop
// adds D=z.
void BoxModelBase::restoreShown(const Shown& shown) {
  // In place: the boxes keep their places. Both lists are in the order of the
  // names; a box without a text in `shown` reads empty, as one never set.
  auto from = shown.texts.begin();
  const auto end = shown.texts.end();
  for (auto& [box, text] : texts_) {
    // Names in `shown` that sort before `box` are new to the model. Placing them inserts behind
    // the current node, so the walk never visits them.
    for (; from != end && from->first < box; ++from) place(from->first) = from->second;
    const bool kept = from != end && from->first == box;
    text = kept ? from->second : QString();
    if (kept) ++from;
  }
  for (; from != end; ++from) place(from->first) = from->second;
  shown_ = shown.visible;
  mode_ = shown.mode;
  titleColour_ = shown.titleColour;
}

QString& BoxModelBase::place(const QString& box) const {
  if (const auto it = places_.find(box); it != places_.end()) return *it->second;
  // A map node stays where it is while other boxes are added, so the pointer kept in places_ stays
  // valid.
  QString& text = texts_.try_emplace(box).first->second;
  places_.emplace(box, &text);
  return text;
}

QString BoxModelBase::text(const QString& box) const {
  const auto it = places_.find(box);
  // Unlike place, reading an unknown box makes no entry.
  return it == places_.end() ? QString() : *it->second;
}

void BoxModelBase::setText(const QString& box, const QString& text) { place(box) = text; }

BoxModelBase::Shown BoxModelBase::shown() const {
  Shown out{{}, shown_, mode_, titleColour_};
  out.texts.reserve(texts_.size());
  // Copied in map order, which is the name order restoreShown's merge relies on.
  for (const auto& entry : texts_) out.texts.push_back(entry);
  return out;
}

int BoxModelBase::boxNumber(const QString& box) const {
  // Each call adds a new number pointing at the box's single place.
  numbered_.push_back(&place(box));
  return int(numbered_.size()) - 1;
}

QStringList BoxModelBase::boxes() const {
  QStringList out;
  for (const auto& [box, text] : texts_) out << box;
  return out;
}

bool BoxModelBase::visible(const QString& control) const {
  const auto it = shown_.find(control);
  // A control never set is visible.
  return it == shown_.end() || it->second;
}

void BoxModelBase::setVisible(const QString& control, bool shown) { shown_[control] = shown; }

void BoxModelBase::showTitleColour(bool stored) {
  titleColour_ = kDesignTitleColour;
  if (!stored) return;
  if (const auto colour = masterColour()) titleColour_ = *colour;
}

void BoxModelBase::addChain(const std::vector<ChainStep>& steps) {
  chain_.insert(chain_.end(), steps.begin(), steps.end());
}

void BoxModelBase::onEntry(const QString& box, std::function<Caret()> rule) { entry_[box] = std::move(rule); }
void BoxModelBase::onLeave(const QString& box, std::function<bool()> rule) { leave_[box] = std::move(rule); }

QString BoxModelBase::textOnEntry(const QString& box) const {
  const auto it = entryTexts_.find(box);
  return it == entryTexts_.end() ? QString() : it->second;
}

Caret BoxModelBase::gotFocus(const QString& box) {
  // Taken before the entry rule runs, so a refusal later restores what the box held before that
  // rule changed anything.
  entryTexts_[box] = text(box);
  const auto it = entry_.find(box);
  return it == entry_.end() ? Caret::End : it->second();
}

bool BoxModelBase::lostFocus(const QString& box) {
  const auto it = leave_.find(box);
  // A box without a leave rule always lets the focus go.
  return it != leave_.end() && it->second();
}

QString BoxModelBase::focusTarget(const QString& box, ChainKey key) const {
  return platform::forms::chainTarget(chain_, box, key);
}

bool BoxModelBase::limitBytes(const QString& box, const ByteLimit& limit) {
  QString t = text(box);
  const bool back = enforceByteLimit(t, limit);
  // Written back even when nothing was cut.
  setText(box, t);
  return back;
}

bool BoxModelBase::refuseAmountBeyondRange(const QString& box) {
  QString t = text(box);
  // The text is written back only when it was refused.
  if (!refuseBeyondRange(t, textOnEntry(box))) return false;
  setText(box, t);
  return true;
}

bool BoxModelBase::refuseNoNumber(const QString& box) {
  QString t = text(box);
  if (!common::refuseNoNumber(t, textOnEntry(box))) return false;
  setText(box, t);
  return true;
}

}  // namespace common
