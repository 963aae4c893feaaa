// The zones of a document in order, with a cursor. Knows nothing of the database.
#pragma once

#include <cstdint>
#include <optional>

#include "lib/ocrmodel/zone.h"

namespace tarnel {

constexpr bool IsOcrKind(int32_t kind) { return kind == ZONE_REGISTRATION || kind == ZONE_OCR; }

struct ZonePlace {
  bool operator==(const ZonePlace&) const = default;

  int16_t page = 0;
  int16_t zone = 0;
  bool atFirst = false;  // Of the whole document.
  bool atLast = false;
};

// Zones are numbered on each page from 1, without gaps. Every count is taken from the list, so none
// can disagree with it.
class ZoneCursor {
 public:
  using Entry = std::optional<CZoneEntry>;

  // The entry under the cursor.
  Entry Current() const;
  bool IsCurrentOcr() const;

  // These move the cursor to the entry that they give. Without one, it stays where it is.
  Entry First() { return MoveTo(0); }
  Entry Last() { return MoveTo(TotalZones() - 1); }
  Entry Next() { return MoveTo(cursor_ + 1); }
  Entry Prev() { return MoveTo(cursor_ - 1); }
  Entry Seek(int16_t page, int16_t zone) { return MoveTo(IndexOf(page, zone)); }

  // The same steps for a caller that wants to know where they lead.
  using Place = std::optional<ZonePlace>;
  Place FirstEntry() { return PlaceOf(First()); }
  Place NextEntry() { return PlaceOf(Next()); }
  Place PrevEntry() { return PlaceOf(Prev()); }
  Place NextPageEntry(int16_t page);  // The first zone of a later page.
  Place PrevPageEntry(int16_t page);  // The last zone of an earlier page.

  Entry Find(int16_t page, int16_t zone) const { return At(IndexOf(page, zone)); }
  bool Contains(int16_t page, int16_t zone) const { return Find(page, zone).has_value(); }
  bool HasZoneBeyondPage(int page) const;
  bool HasRegistrationZoneOnPage(int16_t page) const;

  int TotalZones() const { return static_cast<int>(entries_.size()); }
  int CountOcrZones() const;
  int CountManualZones() const { return TotalZones() - CountOcrZones(); }
  int CountZonesOnPage(int16_t page) const;

  // The pages that carry zones of either kind.
  struct PageCounts {
    int16_t ocr;
    int16_t manual;
  };
  PageCounts CountPages() const;

  const ZoneList& entries() const { return entries_; }

 protected:
  // Replaces the entry of that page and number, or adds one. The cursor moves onto it.
  void PutEntry(const CZoneEntry& entry);

  // The other entries keep their numbers.
  void RemoveEntry(int16_t page, int16_t zone);

  // The entries of the page beyond that number move down by one.
  void LowerNumbersAfter(int16_t page, int16_t zone);

  ZoneList entries_;

 private:
  static constexpr int kNowhere = -1;

  int IndexOf(int16_t page, int16_t zone) const;
  Entry At(int index) const;
  Entry MoveTo(int index);
  Place PlaceOf(const Entry& current) const;

  int cursor_ = kNowhere;
};

}  // namespace tarnel
