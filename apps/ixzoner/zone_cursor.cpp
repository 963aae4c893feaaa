/*
 * Walks a document's zones, kept in one list in order of page and number, by means of an index
 * that is kNowhere until an entry is reached. Steps and searches that move go through MoveTo,
 * which leaves the cursor alone when the index lies outside the list. The page searches are binary
 * and depend on the order, so a change to the list must preserve it.
 */
#include "apps/ixzoner/zone_cursor.h"

#include <algorithm>
#include <set>

namespace tarnel {

ZoneCursor::Entry ZoneCursor::Current() const { return At(cursor_); }

bool ZoneCursor::IsCurrentOcr() const {
  const Entry entry = Current();
  return entry && IsOcrKind(entry->kind);
}

ZoneCursor::Place ZoneCursor::NextPageEntry(int16_t page) {
  // With zones on pages 1, 1 and 3, page 1 gives index 2; page 3 gives 3, past the end, and the
  // cursor stays.
  const auto later = std::ranges::upper_bound(entries_, page, {}, &CZoneEntry::page);
  return PlaceOf(MoveTo(static_cast<int>(later - entries_.begin())));
}

ZoneCursor::Place ZoneCursor::PrevPageEntry(int16_t page) {
  // With the same pages, page 2 gives index 2 and so lands on 1; page 1 gives -1, which At()
  // refuses.
  const auto notEarlier = std::ranges::lower_bound(entries_, page, {}, &CZoneEntry::page);
  return PlaceOf(MoveTo(static_cast<int>(notEarlier - entries_.begin()) - 1));
}

bool ZoneCursor::HasZoneBeyondPage(int page) const {
  return !entries_.empty() && entries_.back().page > page;
}

bool ZoneCursor::HasRegistrationZoneOnPage(int16_t page) const {
  return std::ranges::any_of(entries_, [page](const CZoneEntry& entry) {
    return entry.page == page && entry.kind == ZONE_REGISTRATION;
  });
}

int ZoneCursor::CountOcrZones() const {
  return static_cast<int>(std::ranges::count_if(entries_, IsOcrKind, &CZoneEntry::kind));
}

int ZoneCursor::CountZonesOnPage(int16_t page) const {
  return static_cast<int>(std::ranges::count(entries_, page, &CZoneEntry::page));
}

ZoneCursor::PageCounts ZoneCursor::CountPages() const {
  std::set<int16_t> ocr;
  std::set<int16_t> manual;
  for (const CZoneEntry& entry : entries_) {
    (IsOcrKind(entry.kind) ? ocr : manual).insert(entry.page);
  }
  return {static_cast<int16_t>(ocr.size()), static_cast<int16_t>(manual.size())};
}

void ZoneCursor::PutEntry(const CZoneEntry& entry) {
  // Keeps page and number unique. The cursor that this sets is replaced by the insertion.
  RemoveEntry(entry.page, entry.zone);
  cursor_ = static_cast<int>(InsertZoneSorted(entries_, entry));
}

void ZoneCursor::RemoveEntry(int16_t page, int16_t zone) {
  const int index = IndexOf(page, zone);
  if (index == kNowhere) return;
  entries_.erase(entries_.begin() + index);
  // The cursor goes to the entry before the removed one, wherever it was; after index 0 it stays
  // at 0, the former second entry.
  cursor_ = entries_.empty() ? kNowhere : std::max(index - 1, 0);
}

void ZoneCursor::LowerNumbersAfter(int16_t page, int16_t zone) {
  // The zone itself must be gone already, or two entries would share its number.
  for (CZoneEntry& entry : entries_) {
    if (entry.page == page && entry.zone > zone) --entry.zone;
  }
}

int ZoneCursor::IndexOf(int16_t page, int16_t zone) const {
  const auto found = std::ranges::find_if(
      entries_, [=](const CZoneEntry& entry) { return entry.page == page && entry.zone == zone; });
  return found == entries_.end() ? kNowhere : static_cast<int>(found - entries_.begin());
}

ZoneCursor::Entry ZoneCursor::At(int index) const {
  if (index < 0 || index >= TotalZones()) return std::nullopt;
  return entries_[static_cast<size_t>(index)];
}

ZoneCursor::Entry ZoneCursor::MoveTo(int index) {
  const Entry entry = At(index);
  if (entry) cursor_ = index;
  return entry;
}

ZoneCursor::Place ZoneCursor::PlaceOf(const Entry& current) const {
  if (!current) return std::nullopt;
  return ZonePlace{current->page, current->zone, cursor_ == 0, cursor_ == TotalZones() - 1};
}

}  // namespace tarnel
