// The zone model: the list of a class's zones, kept in step with their records.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "apps/ixzoner/zone_cursor.h"
#include "lib/ocrmodel/indexdb.h"
#include "lib/ocrmodel/ocritpl.h"

namespace tarnel {

constexpr bool IsSet(const RegistrationPoint& point) { return point != RegistrationPoint{}; }

// All that a change may touch which involves zones of both kinds.
inline constexpr LmrLockMask kZoneChangeLocks =
    kOcrSaveLocks | kManualZoneLocks | kLockFieldTemplate | kLockProcessDesc;

// The class's zones as they are stored, read under the locks of a change. What the change decides
// for the whole class goes by them, not by the list, which another workstation may have outdated.
class StoredZones : public ZoneCursor {
 public:
  explicit StoredZones(ZoneList zones) { entries_ = std::move(zones); }

  using ZoneCursor::LowerNumbersAfter;
  using ZoneCursor::PutEntry;
  using ZoneCursor::RemoveEntry;

  // Whether the zone at the entry's place is the one that the entry stands for.
  bool Holds(const CZoneEntry& entry) const;

  // Whether the page holds the listed zones of that page and no others.
  bool HoldsPage(const ZoneCursor& list, int16_t page) const;

  // Whether every stored zone is listed.
  bool HoldsOnly(const ZoneCursor& list) const;

  // Whether the field belongs to a zone at another place.
  bool FieldElsewhere(int32_t fieldId, int16_t page, int16_t zone) const;
};

// An OCR zone is stored through the template, a MANUAL zone through the index-field helper; callers
// need not care which. The template's current zone is the working copy of the zone being shown or
// edited. Failures are those of the two, passed on unchanged; kNoSuchEntry stands for a zone that
// is not in the list.
//
// Two workstations may work on one class at once. Every change therefore first makes sure, in its
// own transaction and under its locks, that the zones that it touches are stored as listed. If not,
// it changes nothing, reports kErrZonesChanged and gives it, and the list becomes what is stored.
class COcrIndex : public ZoneCursor {
 public:
  COcrIndex(LmrDatabase* database, int32_t docClassId, const VlxEnvironment* environment);

  COcrIndexTemplate& setup() { return template_; }

  // Start-up, in this order. A class without a setup loads as an empty one. A list that cannot be
  // read whole stays empty.
  ResultCode LoadSetup();
  enum class StartStatus { kSetupExists, kNothingStored };
  StartStatus GetStartStatus();
  ResultCode LoadZoneList();

  int OcrZonesAtStart() const { return ocrZonesAtStart_; }

  // Makes the zone the template's current one, and moves the cursor onto it. A zone that another
  // workstation has changed meanwhile is refused as a change is.
  ResultCode LoadZone(int16_t page, int16_t zone);

  // The same for the zone under the cursor.
  ResultCode LoadCurrentZone();

  // Whether the place of the template's current zone has a record.
  bool CurrentZoneStored() const { return Contains(template_.m_page, template_.m_zone); }

  // Stores the template's current zone, new or not, and lists it, in one transaction. The sample
  // file is stored with it, and with an OCR zone the rest of the template too. A failure leaves the
  // zone as it was, also when it had to move to another record. A zone that is not listed takes the
  // next number of its page.
  ResultCode SaveCurrentZone();

  // Stores what the form changes of the class in one transaction: the template's headers and
  // settings while OCR zones are listed, and the sample file. The listed kinds must be stored.
  ResultCode SaveFormRecords();

  // Answers whether the stored rectangle differs.
  ResultCode ZoneRectChanged(int16_t page, int16_t zone, const ZoneRect& rect);
  ResultCode WriteZoneRect(int16_t page, int16_t zone, const ZoneRect& rect);

  // Answers whether the index field is used by a zone at another place.
  ResultCode FieldOnOtherZone(int16_t page, int16_t zone, int32_t fieldId);

  // The later zones of the page move down by one, so the whole page must be stored as listed. With
  // the last stored zone of a kind goes what the class keeps for that kind. A failure changes
  // nothing.
  ResultCode DeleteZone(int16_t page, int16_t zone);

  // Deletes the records of all listed zones, and an indexing header that has none, as a failed save
  // leaves it, in one transaction. A zone that only another workstation has stored is not the
  // caller's to delete. The list stays as it is.
  ResultCode DeleteAllData();

  // Deletes the zones whose index field has left the class, in one transaction; a registration zone
  // only loses the field. Does nothing for a class without OCR zones.
  ResultCode DeleteObsoleteData();

 private:
  ResultCode LoadSampleText();
  ResultCode LoadStoredZone(const CZoneEntry& entry);

  // Runs `steps` in one transaction under all the locks that a change may need, on what is stored
  // then. When a step fails, nothing is stored and the list goes back with the records; when
  // another workstation has changed the zones, the list becomes what is stored.
  using Steps = std::function<ResultCode(StoredZones&)>;
  ResultCode InOneTransaction(const Steps& steps, LmrLockMask locks = kZoneChangeLocks);

  // The same for a change after which the sample file is stored wherever the class keeps it. Both
  // places then hold the same file: this workstation's only where it has changed it, since another
  // may have stored its own meanwhile.
  ResultCode StoringSampleFile(const Steps& steps);
  ResultCode SampleFileToStore(std::string& path);
  ResultCode StoreSampleFile(const StoredZones& stored, const std::string& path);
  ResultCode ReadStoredZones(ZoneList& zones);
  // The class's zones of both kinds, sorted; the first `ocrZones` that were read are OCR records.
  ResultCode ReadZones(ZoneList& zones, int& ocrZones);

  // kErrZonesChanged, reported, unless the template's current zone can be stored at its place:
  // that holds the listed zone, or a new one takes the next number there. Its field must be free.
  ResultCode CheckPlace(const StoredZones& stored);
  ResultCode CheckZone(const StoredZones& stored, const CZoneEntry& entry);
  ResultCode ZonesChanged();

  ResultCode SaveManualZone();
  void AddCurrentZone(StoredZones& stored);

  // Deletes what the class keeps for the zones of that kind, if none is stored.
  ResultCode DropUnusedData(const StoredZones& stored, int32_t kind);
  ResultCode DropOcrData();
  ResultCode DropSampleText();

  ResultCode DeleteStoredZone(StoredZones& stored, const CZoneEntry& entry);
  ResultCode DeleteZoneKeepNumbers(StoredZones& stored, const CZoneEntry& entry);
  ResultCode DeleteIndexingData();
  ResultCode RenumberAfterDelete(StoredZones& stored, int16_t page, int16_t zone);
  ResultCode WritePageCount(const StoredZones& stored);
  ResultCode DeleteObsoleteZones(StoredZones& stored);
  ResultCode DropObsoleteField(StoredZones& stored, CZoneEntry entry);

  // Answers whether the class passes through the "Index" queue, which needs its descriptors.
  ResultCode IndexQueueNeedsDescriptors();

  LmrDatabase* database_;
  int32_t docClassId_;
  const VlxEnvironment* environment_;
  COcrIndexTemplate template_;
  CIndexDb indexDb_;
  int ocrZonesAtStart_ = 0;
};

}  // namespace tarnel
