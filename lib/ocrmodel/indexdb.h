// The MANUAL zones of a document class, and the path of its sample file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/ocrmodel/lock_option.h"
#include "lib/ocrmodel/messages.h"
#include "lib/ocrmodel/zone.h"
#include "lib/vlx/error.h"

namespace tarnel {

class LmrDatabase;
struct JobContext;

// A MANUAL zone is the index descriptor of its field; the path is the text of the class's
// validation record. A failure has been shown to the user when it is returned, except that of a
// close and some of navigation.
class CIndexDb {
 public:
  CIndexDb(LmrDatabase* database, int32_t docClassId, const VlxEnvironment* environment)
      : m_pDatabase(database), m_error(environment), m_docClassId(docClassId) {}

  // Inserts an entry for each descriptor that has a rectangle, and counts them.
  ResultCode BuildZoneList(ZoneList& list, int16_t& count);

  // For a place without a zone the first reports kErrDescriptorFind, and the second gives
  // LMR_NOT_FOUND unreported. A failure leaves the outputs alone.
  ResultCode LoadZoneAt(int16_t page, int16_t zone, int32_t& fieldId, ZoneRect& rect);
  ResultCode GetZoneRect(int16_t page, int16_t zone, ZoneRect& rect);

  // Answers whether the stored rectangle differs; LMR_NOT_FOUND, unreported, without a zone there.
  ResultCode ZoneRectChanged(int16_t page, int16_t zone, const ZoneRect& rect);

  // Also true after a failure.
  bool FieldHasZone(int32_t docClassId, int32_t fieldId);

  // Answers whether the field's zone lies at another place; kNoSuchEntry when it has none.
  ResultCode IsFieldOnOtherZone(int16_t page, int16_t zone, int32_t fieldId);

  // Give the field's descriptor this place and rectangle. When it has none, the first creates one
  // and the second reports kErrDescriptorFind.
  ResultCode AddDescriptor(int32_t fieldId, int16_t page, int16_t zone, const ZoneRect& rect);
  ResultCode UpdateDescriptor(int32_t fieldId, int16_t page, int16_t zone, const ZoneRect& rect);

  // Writes only the rectangle.
  ResultCode SetDescriptorZone(int32_t fieldId, const ZoneRect& rect);

  // Does nothing when one of the numbers is 0.
  ResultCode RenumberZone(int16_t page, int16_t zone, int16_t newZone);

  // Zero the place and the rectangle, and keep the records.
  ResultCode ClearDescriptorZone(int32_t fieldId);
  ResultCode ClearAllDescriptorZones();

  ResultCode DeleteDescriptor(int32_t fieldId);

  // Deletes the class's descriptors and, when it had any, its validation record.
  ResultCode DeleteAll(int32_t docClassId);

  // kNoSuchEntry, unreported, when the class has no validation record.
  ResultCode LoadClassValidateText(std::string& text);

  // Updates or adds.
  ResultCode SaveClassValidateText(std::string_view text);

  // A missing record is a failure only for the second.
  ResultCode ClearClassValidateText();
  ResultCode DeleteClassValidate();

  LmrDatabase* m_pDatabase;  // Not owned.
  VlxError m_error;
  int32_t m_docClassId;
  LmrLockMask m_lockMask = 0;  // See lock_option.h.

 private:
  JobContext Context();
};

}  // namespace tarnel
