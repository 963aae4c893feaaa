// The zone model: the list of a class's zones, kept in step with their records.
#pragma once

#include <cstdint>
#include <functional>

#include "apps/ixzoner/zone_cursor.h"
#include "lib/ocrmodel/indexdb.h"
#include "lib/ocrmodel/ocritpl.h"

namespace tarnel {

constexpr bool IsSet(const RegistrationPoint& point) { return point != RegistrationPoint{}; }

// An OCR zone is stored through the template, a MANUAL zone through the index-field helper; callers
// need not care which. The template's current zone is the working copy of the zone being shown or
// edited. Failures are those of the two, passed on unchanged; kNoSuchEntry stands for a zone that
// is not in the list.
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

  // Makes the zone the template's current one, and moves the cursor onto it.
  ResultCode LoadZone(int16_t page, int16_t zone);

  // The same for the zone under the cursor.
  ResultCode LoadCurrentZone();

  // Whether the place of the template's current zone has a record.
  bool CurrentZoneStored() const { return Contains(template_.m_page, template_.m_zone); }

  // Stores the template's current zone, new or not, and lists it. The sample file is stored with
  // it, and with an OCR zone the rest of the template too. A failure leaves the zone as it was,
  // also when it had to move to another record. A zone that is not listed is stored only where no
  // zone of either kind is stored; otherwise it is kErrZoneAdd, unreported, and nothing is stored.
  ResultCode SaveCurrentZone();

  // Answers whether the stored rectangle differs.
  ResultCode ZoneRectChanged(int16_t page, int16_t zone, const ZoneRect& rect);
  ResultCode WriteZoneRect(int16_t page, int16_t zone, const ZoneRect& rect);

  // Answers whether the index field is used by a zone at another place.
  ResultCode FieldOnOtherZone(int16_t page, int16_t zone, int32_t fieldId);

  // The later zones of the page move down by one. With the last zone of a kind goes what the class
  // keeps for that kind. A failure changes nothing.
  ResultCode DeleteZone(int16_t page, int16_t zone);

  // Stores the template's sample file where the MANUAL zones keep it.
  ResultCode SaveSampleText();

  // Deletes the records of all listed zones, and an indexing header that has none, as a failed save
  // leaves it. The list stays as it is.
  ResultCode DeleteAllData();

  // Deletes the zones whose index field has left the class; a registration zone only loses the
  // field. Does nothing for a class without OCR zones.
  ResultCode DeleteObsoleteData();

 private:
  ResultCode LoadSampleText();
  ResultCode SaveNewZone(bool ocr);
  // Answers whether a zone is stored at the place of the template's current zone.
  ResultCode PlaceStored();
  ResultCode SaveOcrZone();
  ResultCode SaveManualZone(bool update);
  ResultCode ReplaceZone(const CZoneEntry& stored);
  void AddCurrentZone();

  // The first of `steps` must be a change. When one fails, the list goes back with the records.
  ResultCode InOneTransaction(const std::function<ResultCode()>& steps);

  // Deletes what the class keeps for the zones of that kind, if none is left. For the OCR kinds
  // this ends the transaction.
  ResultCode DropUnusedData(int32_t kind);
  ResultCode DropOcrData();
  ResultCode DropSampleText();

  ResultCode DeleteZoneKeepNumbers(const CZoneEntry& entry);
  ResultCode DeleteIndexingData();
  ResultCode RenumberAfterDelete(int16_t page, int16_t zone);
  ResultCode WritePageCount();
  ResultCode DeleteObsoleteZones();
  ResultCode DropObsoleteField(CZoneEntry entry);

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
