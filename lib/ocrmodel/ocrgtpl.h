// The OCR setup of one document class in memory, and its way to and from the capture database.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "lib/lmr/lmrocr.h"
#include "lib/ocrmodel/cleanup_settings.h"
#include "lib/ocrmodel/languages.h"
#include "lib/ocrmodel/lock_option.h"
#include "lib/ocrmodel/messages.h"
#include "lib/ocrmodel/ocr_options.h"
#include "lib/ocrmodel/zone.h"
#include "lib/vlx/error.h"

namespace tarnel {

class LmrDatabase;
struct JobContext;

// A class can have a setup of each kind. The two share its OCR header and its settings record.
enum class SetupKind : int16_t { kIndexing = 1, kFullText = 2 };

// The working copy of the class's OCR header.
struct OcrHeaderSettings {
  int32_t m_fullTextHeaderId = 0;  // 0: the class has no such setup.
  int32_t m_indexingHeaderId = 0;  // Owns the OCR zones.
  std::string m_dictionary;
  std::string m_sampleFile;  // Belongs to the index setup.
  int32_t m_language = 0;
  int32_t m_country = 0;
};

// The working copy of one zone.
struct CurrentZone : OcrOptions {
  int16_t m_page = 0;
  int16_t m_zone = 0;
  ZoneRect m_zoneRect;
  RegistrationPoint m_regPoint;
  std::string m_registrationText;
  int32_t m_indexFieldId = 0;  // 0: none.
  int32_t m_zoneKind = 0;
};

// Its three bases are plain values, which dialogs change directly.
//
// Unless an operation says otherwise, a failure has been shown to the user when it is returned,
// except that of a close. Operations that "answer" give kAnswerYes, kAnswerNo or a failure.
class COcrTemplate : public OcrHeaderSettings, public CurrentZone, public CleanupSettings {
 public:
  COcrTemplate(LmrDatabase* database, SetupKind kind, int32_t docClassId,
               const VlxEnvironment* environment);
  COcrTemplate(const COcrTemplate&) = delete;
  COcrTemplate& operator=(const COcrTemplate&) = delete;
  virtual ~COcrTemplate() = default;

  void SetDictionary(std::string_view path) { m_dictionary = path; }
  void SetSampleFile(std::string_view path) { m_sampleFile = path; }
  void SetRegistrationText(std::string_view text) { m_registrationText = text; }

  OcrOptions& options() { return *this; }
  CleanupSettings& cleanup() { return *this; }

  // Set the current zone's options and make it a ZONE_OCR; the second also moves it to the place of
  // the full-text option zone.
  void SetIndexDefaults();
  void SetFullTextDefaults();

  // The OCR header.

  // LMR_NOT_FOUND, unreported, when the class has no setup of this kind; the kind's option defaults
  // and its half of the settings record are then loaded as well.
  ResultCode LoadHeader(SetupKind kind);

  // Answers whether the class has a header; the ids are set only when it has.
  ResultCode HeaderExists(int32_t& fullTextHeaderId, int32_t& indexingHeaderId);

  // SaveHeader updates or adds. What belongs to the other kind's setup is never taken from the
  // members, since the other program may have changed it after this one loaded it. Another
  // workstation may have changed the rest: an update writes only the fields that this template has
  // changed since it last read or stored them, and so does SaveSettings of the values of its half.
  // SaveCommitted tells it that the transaction of a save has committed.
  ResultCode SaveHeader();
  ResultCode AddHeader();
  ResultCode UpdateHeader();
  void SaveCommitted();

  // The sample file of the index setup, which the class's validation record holds as well while it
  // has MANUAL zones. Taken from there, it counts as read from the database. SampleFileStored
  // tells the template that its own has been committed.
  void TakeStoredSampleFile(std::string_view path);
  bool SampleFileChanged() const { return m_sampleFile != asStored_.sampleFile; }
  void SampleFileStored() { asStored_.sampleFile = m_sampleFile; }

  // The OCR header's, read in kOpenUpdate as inside a change; and a write of it alone. Without a
  // header, the one is empty and the other does nothing.
  ResultCode LoadStoredSampleFile(std::string& path);
  ResultCode StoreSampleFile(std::string_view path);

  // Takes the id out of the class's header, and deletes a header that is left without one.
  ResultCode DetachSubHeader(int32_t docClassId, int32_t headerId);

  // Answers whether a save would change the header; kErrHeaderMissing, unreported, without one.
  ResultCode HeaderChanged();

  // The settings record, of which each kind has one half.

  // Without a record, or when the half was never written, the members stay as they are.
  ResultCode LoadSettings(SetupKind kind);

  // Adds a record only once m_cleanupEdited is set, and fills a half that was never written whole.
  // `commit` ends the open transaction even under a lock option.
  ResultCode SaveSettings(SetupKind kind, bool commit);

  ResultCode SettingsChanged(SetupKind kind);

  // A class that cannot be found is not reported.
  ResultCode DocClassHasQueue(std::string_view queueName, bool& has);

  // Zones. Without an owner argument they are those of m_indexingHeaderId.

  // Loads the owner's zone at m_page and m_zone into the current zone.
  ResultCode LoadCurrentZone(int32_t ownerId);
  ResultCode LoadZoneAt(int16_t page, int16_t zone, ZoneRect& rect);

  // Updates or adds the current zone. `commit` ends the open transaction even under a lock option.
  ResultCode SaveZone(int32_t ownerId, bool commit);

  // Answers whether the owner's zone at m_page and m_zone is stored or, with `settings`, the
  // class's settings record.
  ResultCode ZoneExists(int32_t ownerId, bool settings);

  ResultCode WriteZoneRect(int16_t page, int16_t zone, const ZoneRect& rect);

  // Answer whether the stored zone of this template's kind differs: from `rect`; from the current
  // zone's field, kind and options; from what the Zone dialog edits of it.
  ResultCode ZoneRectChanged(int16_t page, int16_t zone, const ZoneRect& rect);
  ResultCode ZoneOptionsChanged();
  ResultCode CurrentZoneChanged();

  // Answers whether the full-text option zone is stored with another spell mode.
  ResultCode SpellModeChanged();

  // Page 0 and zone 0 name the settings record, whose absence is no failure.
  ResultCode DeleteZone(int32_t ownerId, int16_t page, int16_t zone);
  ResultCode DeleteAllZones(int32_t ownerId);

  // Inserts an entry for each stored zone. Failures are not reported.
  ResultCode BuildZoneList(ZoneList& list);

  // Answers whether the field is tied to a zone at another place.
  ResultCode IsFieldOnOtherZone(int16_t page, int16_t zone, int32_t fieldId);

  // Failures of these two are not reported. The second leaves a registration zone without a field.
  ResultCode RenumberZone(int16_t page, int16_t zone, int16_t newZone);
  ResultCode DetachZoneField(int16_t page, int16_t zone);

  // Single values of kFullTextDefaults and kIndexDefaults.
  static int32_t GetFtDefaultSpellMode() { return kFullTextDefaults.m_spellMode; }
  static int32_t GetFtDefaultBold() { return kFullTextDefaults.m_bold; }
  static int32_t GetFtDefaultItalic() { return kFullTextDefaults.m_italic; }
  static int32_t GetFtDefaultUnderline() { return kFullTextDefaults.m_underline; }
  static int32_t GetFtDefaultFixedPitch() { return kFullTextDefaults.m_fixedPitch; }
  static int32_t GetFtDefaultPoints() { return kFullTextDefaults.m_points; }
  static int32_t GetFtDefaultXYLocations() { return kFullTextDefaults.m_xyLocations; }
  static int32_t GetFtDefaultMarkLevel() { return kFullTextDefaults.m_markLevel; }
  static int32_t GetFtDefaultCharacterSet() { return kFullTextDefaults.m_characterSet; }
  static int32_t GetFtDefaultRotation() { return kFullTextDefaults.m_rotation; }
  static int32_t GetFtDefaultTextContent() { return kFullTextDefaults.m_textContent; }
  static int32_t GetFtDefaultBackground() { return kFullTextDefaults.m_background; }
  static int32_t GetFtDefaultTextFill() { return kFullTextDefaults.m_textFill; }
  static int32_t GetIxDefaultMarkLevel() { return kIndexDefaults.m_markLevel; }
  static int32_t GetIxDefaultCharacterSet() { return kIndexDefaults.m_characterSet; }
  static int32_t GetIxDefaultRotation() { return kIndexDefaults.m_rotation; }
  static int32_t GetIxDefaultBackground() { return kIndexDefaults.m_background; }
  static int32_t GetIxDefaultFixedPitch() { return kIndexDefaults.m_fixedPitch; }
  static int32_t GetIxDefaultSpellMode() { return kIndexDefaults.m_spellMode; }
  static int32_t GetIxDefaultTextContent() { return kIndexDefaults.m_textContent; }

  LmrDatabase* m_pDatabase;  // Not owned. Null serves while no operation needs the database.
  SetupKind m_kind;
  int32_t m_docClassId;
  bool m_cleanupEdited = false;  // The user has confirmed the clean-up settings.
  LmrLockMask m_lockMask = 0;    // See lock_option.h.
  VlxError m_error;

 protected:
  JobContext Context();

  // Takes the two header ids from the database and, when there is a setup of this kind, runs
  // `steps` in one transaction: a half-deleted setup could be neither loaded nor deleted again.
  // Under a lock option that is the caller's transaction, which the caller ends.
  ResultCode DeleteSetup(const std::function<ResultCode()>& steps);

  // Deletes the settings record, unless the class has the other kind's setup or its queue.
  ResultCode DeleteSettingsUnlessShared();

 private:
  bool IsIndexing() const { return m_kind == SetupKind::kIndexing; }
  int32_t OwnHeaderId() const { return IsIndexing() ? m_indexingHeaderId : m_fullTextHeaderId; }

  void FillHeader(OcrHeaderRecord& header, bool update) const;
  void FillZone(OcrZoneRecord& zone) const;
  ResultCode LoadZone(int32_t ownerId, int16_t page, int16_t zone);

  // What other programs may change of the setup, as this template last read or stored it.
  struct AsStored {
    std::string dictionary;
    std::string sampleFile;
    int32_t language = 0;
    int32_t country = 0;
    OcrCleanupValues cleanup;
  };
  AsStored asStored_;
};

}  // namespace tarnel
