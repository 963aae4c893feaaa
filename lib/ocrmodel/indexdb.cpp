// The MANUAL zones of a document class, and the path of its sample file.
#include "lib/ocrmodel/indexdb.h"

#include "lib/lmr/lmrixd.h"
#include "lib/lmr/lmrixv.h"
#include "lib/ocrmodel/admtpl.h"
#include "lib/ocrmodel/record_job.h"
#include "lib/ocrmodel/stored_form.h"

namespace tarnel {
namespace {

using DescriptorJob = RecordJob<LmrIndexDesc>;
using ValidationJob = RecordJob<LmrClassValidate>;

// What a new descriptor tells the programs that display the field.
constexpr int16_t kDisplayScale = 100;
constexpr int16_t kCharacterDisplayWidth = 40;
constexpr int16_t kDisplayOrderLast = 9999;

constexpr StepReports kDescriptorReports{.open = kErrDescriptorOpen,
                                         .missing = kErrDescriptorFind,
                                         .find = kErrDescriptorFind,
                                         .read = kErrDescriptorRead,
                                         .write = kErrDescriptorWrite,
                                         .remove = kErrDescriptorDelete};

// The same without a box for a failing step of navigation; then also for a missing descriptor.
constexpr StepReports kWalkReports = kDescriptorReports.With(&StepReports::find, {});
constexpr StepReports kLookReports = kWalkReports.With(&StepReports::missing, {});

constexpr StepReports kSaveReports = kWalkReports.With(&StepReports::add, kErrDescriptorSave)
                                         .With(&StepReports::write, kErrDescriptorSave);

constexpr StepReports kValidationReports{.open = kErrValidationOpen,
                                         .missing = kErrValidationFind,
                                         .find = kErrValidationFind,
                                         .read = kErrValidationRead,
                                         .add = kErrValidationAdd,
                                         .write = kErrValidationWrite,
                                         .remove = kErrValidationDelete};

// Opens the job and reads the class's descriptors up to the one at that place.
ResultCode FetchAt(DescriptorJob& descriptor, LmrOpenMode mode, int16_t page, int16_t zone) {
  TARNEL_TRY(descriptor.Open(mode));
  return descriptor.ReadUntil([&] { return descriptor->page == page && descriptor->zone == zone; });
}

void SetZone(IndexDescRecord& descriptor, int16_t page, int16_t zone, const ZoneRect& rect) {
  descriptor.page = page;
  descriptor.zone = zone;
  StoreRect(rect, descriptor);
}

ResultCode ClearZone(DescriptorJob& descriptor) {
  SetZone(*descriptor, 0, 0, {});
  return descriptor.Write();
}

}  // namespace

JobContext CIndexDb::Context() { return {*m_pDatabase, m_error, m_lockMask}; }

ResultCode CIndexDb::BuildZoneList(ZoneList& list, int16_t& count) {
  DescriptorJob descriptor(Context(), kWalkReports, {m_docClassId});
  const size_t sizeBefore = list.size();
  TARNEL_TRY(descriptor.Open(kOpenReadOnly));
  TARNEL_TRY(descriptor.ForEach([&] {
    if (descriptor->right != 0 || descriptor->bottom != 0) {
      InsertZoneSorted(list, {descriptor->docClassId, ZONE_MANUAL, descriptor->fieldId,
                              descriptor->page, descriptor->zone});
    }
    return kOk;
  }));
  m_error.Reset();
  count = static_cast<int16_t>(list.size() - sizeBefore);
  return descriptor.Close();
}

ResultCode CIndexDb::LoadZoneAt(int16_t page, int16_t zone, int32_t& fieldId, ZoneRect& rect) {
  DescriptorJob descriptor(Context(), kWalkReports, {m_docClassId});
  TARNEL_TRY(FetchAt(descriptor, kOpenReadOnly, page, zone));
  fieldId = descriptor->fieldId;
  rect = RectOf(*descriptor);
  return descriptor.Close();
}

ResultCode CIndexDb::GetZoneRect(int16_t page, int16_t zone, ZoneRect& rect) {
  DescriptorJob descriptor(Context(), kLookReports, {m_docClassId});
  TARNEL_TRY(FetchAt(descriptor, kOpenReadOnly, page, zone));
  rect = RectOf(*descriptor);
  return descriptor.Close();
}

ResultCode CIndexDb::ZoneRectChanged(int16_t page, int16_t zone, const ZoneRect& rect) {
  ZoneRect stored;
  TARNEL_TRY(GetZoneRect(page, zone, stored));
  return ToAnswer(stored != rect);
}

bool CIndexDb::FieldHasZone(int32_t docClassId, int32_t fieldId) {
  DescriptorJob descriptor(Context(), kDescriptorReports, {docClassId, fieldId});
  bool found = false;
  const bool failed =
      descriptor.OpenAndLook(kOpenReadOnly, found) != kOk || descriptor.Close() != kOk;
  return failed || (found && descriptor->zone != 0);
}

ResultCode CIndexDb::IsFieldOnOtherZone(int16_t page, int16_t zone, int32_t fieldId) {
  DescriptorJob descriptor(Context(), kWalkReports, {m_docClassId, fieldId});
  bool found = false;
  TARNEL_TRY(descriptor.OpenAndLook(kOpenReadOnly, found));
  TARNEL_TRY(descriptor.Close());
  if (!found || descriptor->zone == 0) return kNoSuchEntry;
  return ToAnswer(descriptor->page != page || descriptor->zone != zone);
}

ResultCode CIndexDb::AddDescriptor(int32_t fieldId, int16_t page, int16_t zone,
                                   const ZoneRect& rect) {
  DescriptorJob descriptor(Context(), kSaveReports, {m_docClassId, fieldId});
  bool found = false;
  TARNEL_TRY(descriptor.OpenAndLook(kOpenUpdate, found, kLockIndexDesc | kLockFieldTemplate));
  if (!found) {
    CAdminTemplate admin(nullptr, descriptor.object.writeMask);
    const int16_t type = admin.GetFieldType(m_pDatabase, fieldId);

    // A missing template does no harm, but any other failure has cost the transaction.
    if (!m_pDatabase->IsTransactionOpen()) return admin.m_error.code;
    *descriptor = {.docClassId = m_docClassId,
                   .fieldId = fieldId,
                   .displayScale = kDisplayScale,
                   .displayWidth = IsCharacterFieldType(type) ? kCharacterDisplayWidth : int16_t{0},
                   .displayOrder = kDisplayOrderLast};
  }
  SetZone(*descriptor, page, zone, rect);
  TARNEL_TRY(found ? descriptor.Write() : descriptor.Add());
  return descriptor.Close();
}

ResultCode CIndexDb::UpdateDescriptor(int32_t fieldId, int16_t page, int16_t zone,
                                      const ZoneRect& rect) {
  DescriptorJob descriptor(Context(), kSaveReports.With(&StepReports::missing, kErrDescriptorFind),
                           {m_docClassId, fieldId});
  TARNEL_TRY(descriptor.FetchForUpdate());
  SetZone(*descriptor, page, zone, rect);
  TARNEL_TRY(descriptor.Write());
  return descriptor.Close();
}

ResultCode CIndexDb::SetDescriptorZone(int32_t fieldId, const ZoneRect& rect) {
  DescriptorJob descriptor(Context(), kDescriptorReports, {m_docClassId, fieldId});
  TARNEL_TRY(descriptor.FetchForUpdate());
  StoreRect<uint16_t>(rect, *descriptor);
  TARNEL_TRY(descriptor.Write());
  return descriptor.Close();
}

ResultCode CIndexDb::RenumberZone(int16_t page, int16_t zone, int16_t newZone) {
  if (page == 0 || zone == 0 || newZone == 0) return kOk;
  DescriptorJob descriptor(Context(), kSaveReports, {m_docClassId});
  TARNEL_TRY(FetchAt(descriptor, kOpenUpdate, page, zone));
  descriptor->zone = newZone;
  TARNEL_TRY(descriptor.Write());
  return descriptor.Close();
}

ResultCode CIndexDb::ClearDescriptorZone(int32_t fieldId) {
  DescriptorJob descriptor(Context(), kDescriptorReports, {m_docClassId, fieldId});
  TARNEL_TRY(descriptor.FetchForUpdate());
  TARNEL_TRY(ClearZone(descriptor));
  return descriptor.Close();
}

ResultCode CIndexDb::ClearAllDescriptorZones() {
  DescriptorJob descriptor(Context(), kWalkReports, {m_docClassId});
  TARNEL_TRY(descriptor.Open(kOpenUpdate));
  TARNEL_TRY(descriptor.ForEach([&] { return ClearZone(descriptor); }));
  return descriptor.Close();
}

ResultCode CIndexDb::DeleteDescriptor(int32_t fieldId) {
  DescriptorJob descriptor(Context(), kDescriptorReports, {m_docClassId, fieldId});
  TARNEL_TRY(descriptor.FetchForUpdate());
  TARNEL_TRY(descriptor.Delete());
  return descriptor.Close();
}

ResultCode CIndexDb::DeleteAll(int32_t docClassId) {
  DescriptorJob descriptor(Context(), kDescriptorReports, {docClassId});
  bool hadAny = false;
  TARNEL_TRY(descriptor.Open(kOpenUpdate, kManualZoneLocks));
  TARNEL_TRY(descriptor.ForEach([&] {
    hadAny = true;
    return descriptor.Delete();
  }));
  if (hadAny) {
    ValidationJob validation({*m_pDatabase, m_error}, kValidationReports, {docClassId});
    TARNEL_TRY(validation.FetchForUpdate());
    TARNEL_TRY(validation.Delete());
    TARNEL_TRY(validation.Close(kCloseKeep));
  }
  return descriptor.Close();
}

ResultCode CIndexDb::LoadClassValidateText(std::string& text) {
  ValidationJob validation(Context(), kValidationReports, {m_docClassId});
  bool found = false;
  TARNEL_TRY(validation.OpenAndLook(kOpenReadOnly, found));
  TARNEL_TRY(validation.Close());
  if (!found) return kNoSuchEntry;
  text = validation->text;
  return kOk;
}

ResultCode CIndexDb::SaveClassValidateText(std::string_view text) {
  ValidationJob validation(Context(), kValidationReports, {m_docClassId});
  bool found = false;
  TARNEL_TRY(validation.OpenAndLook(kOpenUpdate, found));
  if (!found) *validation = {.docClassId = m_docClassId};
  validation->text = text;
  TARNEL_TRY(found ? validation.Write() : validation.Add());
  return validation.Close();
}

ResultCode CIndexDb::ClearClassValidateText() {
  ValidationJob validation(
      Context(),
      {.open = kErrDescriptorOpen, .read = kErrValidationRead, .write = kErrValidationWrite},
      {m_docClassId});
  bool found = false;
  TARNEL_TRY(validation.OpenAndLook(kOpenUpdate, found));
  if (found) {
    validation->text = "";
    TARNEL_TRY(validation.Write());
  }
  return validation.Close();
}

ResultCode CIndexDb::DeleteClassValidate() {
  constexpr StepReports kReports{.open = kErrDescriptorOpen,
                                 .missing = kErrValidationOpen,
                                 .find = kErrValidationOpen,
                                 .read = kErrValidationRead,
                                 .remove = kErrValidationDelete,
                                 .close = kErrValidationDelete};
  ValidationJob validation(Context(), kReports, {m_docClassId});
  TARNEL_TRY(validation.FetchForUpdate());
  TARNEL_TRY(validation.Delete());
  return validation.Close();
}

}  // namespace tarnel
