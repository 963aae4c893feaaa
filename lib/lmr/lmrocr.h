// The five records of a document class's OCR setup.
#pragma once

#include <array>

#include "lib/lmr/lmrrec.h"

namespace tarnel {

// ---- OCRHDR: one per class, shared by the indexing and the full-text setup

struct [[gnu::packed]] OcrHeaderRecord {
  // The members lie exactly as the engine stores them. The struct is packed, so changing a width
  // or the order would misread existing records; the asserts below stop the build instead.
  LmrId docClassId = 0;
  // 0 when the class has no indexing setup. Zones carry this id as their ownerId, as they do the
  // full-text id.
  LmrId indexingHeaderId = 0;
  LmrId fullTextHeaderId = 0;
  int32_t country = 0;
  int32_t language = 0;
  // FixedText<250> takes 251 bytes, so this text runs from 20 to 270 and sampleFile begins at the
  // odd offset 271.
  os::FixedText<250> dictionary;
  os::FixedText<250> sampleFile;
};
// Five numbers of 4 bytes and two texts of 251 make 20 + 502 = 522.
static_assert(sizeof(OcrHeaderRecord) == 522);
static_assert(offsetof(OcrHeaderRecord, docClassId) == 0);
static_assert(offsetof(OcrHeaderRecord, indexingHeaderId) == 4);
static_assert(offsetof(OcrHeaderRecord, fullTextHeaderId) == 8);
static_assert(offsetof(OcrHeaderRecord, country) == 12);
static_assert(offsetof(OcrHeaderRecord, language) == 16);
static_assert(offsetof(OcrHeaderRecord, dictionary) == 20);
static_assert(offsetof(OcrHeaderRecord, sampleFile) == 271);

struct OcrHeaderFilter {
  // ChooseAccess searches by this field; the other two are compared in Matches after a record has
  // been reached.
  LmrId docClassId = 0;  // The key.
  LmrId indexingHeaderId = 0;
  LmrId fullTextHeaderId = 0;

  bool operator==(const OcrHeaderFilter&) const = default;
  bool Matches(const OcrHeaderRecord& record) const;
};

// Add needs the class and one of the two header ids. Delete also removes the class's template
// selections, both headers and their zones, but not its settings record; opened for update, the
// object needs kLockOcrSetup as its write mask for that.
class LmrOcrHeader : public LmrRecord<OcrHeaderRecord, OcrHeaderFilter> {
 public:
  LmrOcrHeader();

  // The view points into `record`, so it changes with the next Read and must not outlive the
  // object.
  std::string_view GetDictionary() const { return record.dictionary; }
  std::string_view GetSampleFile() const { return record.sampleFile; }

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
  // Of the five classes here only this one overrides CheckDelete and DeleteDependents, since the
  // records of the other four hang below it.
  ResultCode CheckDelete(LmrCommit commit) override;
  ResultCode DeleteDependents() override;
};

// ---- OCRIXHDR and OCRFTHDR: the owners of a class's zones

struct [[gnu::packed]] OcrIndexingHeaderRecord {
  // The two header types have different stamps, so a record of one type must not be given the
  // other's value.
  static constexpr int32_t kStamp = 0x033CDFCA;

  // The header's own address, which Add fills in. Zones refer to it by ownerId and template
  // selections by headerId.
  LmrId id = 0;
  int32_t stamp = 0;
  LmrId docClassId = 0;
  int16_t pageCount = 0;  // The pages that carry OCR zones.
  int16_t reserved = 0;
  os::FixedText<30> className;
  // className ends at 16 + 31 = 47, and this byte brings the record to 48. A packed struct gets no
  // such byte from the compiler, so it has to be declared.
  uint8_t padding = 0;
};
static_assert(sizeof(OcrIndexingHeaderRecord) == 48);
static_assert(offsetof(OcrIndexingHeaderRecord, id) == 0);
static_assert(offsetof(OcrIndexingHeaderRecord, stamp) == 4);
static_assert(offsetof(OcrIndexingHeaderRecord, docClassId) == 8);
static_assert(offsetof(OcrIndexingHeaderRecord, pageCount) == 12);
static_assert(offsetof(OcrIndexingHeaderRecord, reserved) == 14);
static_assert(offsetof(OcrIndexingHeaderRecord, className) == 16);
static_assert(offsetof(OcrIndexingHeaderRecord, padding) == 47);

struct [[gnu::packed]] OcrFullTextHeaderRecord {
  static constexpr int32_t kStamp = 0x00BC614E;

  LmrId id = 0;
  int32_t stamp = 0;
  LmrId docClassId = 0;
  int16_t outputFormat = 0;
  int16_t skipSeparatorSheets = 0;  // 1: no OCR on separator sheets.
  int16_t settingsFlag = 0;
  int16_t reserved = 0;
  // A single byte, which puts className at the odd offset 21. The text ends at 21 + 31 = 52, so
  // this record needs no padding.
  char errorFlag = 0;
  os::FixedText<30> className;
};
static_assert(sizeof(OcrFullTextHeaderRecord) == 52);
static_assert(offsetof(OcrFullTextHeaderRecord, id) == 0);
static_assert(offsetof(OcrFullTextHeaderRecord, stamp) == 4);
static_assert(offsetof(OcrFullTextHeaderRecord, docClassId) == 8);
static_assert(offsetof(OcrFullTextHeaderRecord, outputFormat) == 12);
static_assert(offsetof(OcrFullTextHeaderRecord, skipSeparatorSheets) == 14);
static_assert(offsetof(OcrFullTextHeaderRecord, settingsFlag) == 16);
static_assert(offsetof(OcrFullTextHeaderRecord, reserved) == 18);
static_assert(offsetof(OcrFullTextHeaderRecord, errorFlag) == 20);
static_assert(offsetof(OcrFullTextHeaderRecord, className) == 21);

struct OcrSubHeaderFilter {
  // Not a key: access goes by the address in `id`, so a filter with just the class relies on
  // Matches to pass over the headers of other classes.
  LmrId docClassId = 0;
  LmrId id = 0;  // The address. Find goes straight to it, whatever the record's class.

  bool operator==(const OcrSubHeaderFilter&) const = default;
  // A template, so that both header types can share the filter; it needs no more of a record than
  // docClassId and id.
  bool Matches(const auto& record) const {
    return LmrAccepts(docClassId, record.docClassId) && LmrAccepts(id, record.id);
  }
};

// Add needs the class, and leaves the new header's id in the record.
template <LmrStamped RecordType>
class LmrOcrSubHeader : public LmrRecord<RecordType, OcrSubHeaderFilter> {
 protected:
  // Protected, because the class is meant as a base: the two derived classes pass in the info that
  // names their record type.
  explicit LmrOcrSubHeader(const LmrClassInfo& info)
      : LmrRecord<RecordType, OcrSubHeaderFilter>(info) {}

 private:
  // `this->` is required because the base depends on RecordType; without it the compiler would not
  // look for these names there.
  ResultCode ChooseAccess() override { return this->AccessByAddress(this->filter.id); }
  ResultCode CheckAdd(LmrCommit /*commit*/) override {
    // The source is passed on so that a failure is logged with the position of the class's info in
    // lmrocr.cpp. The default would name this shared line for both header types.
    return this->Require(this->record.docClassId != 0, kErrNoDocClass, this->info().source);
  }
};

class LmrOcrIndexingHeader : public LmrOcrSubHeader<OcrIndexingHeaderRecord> {
 public:
  LmrOcrIndexingHeader();
};

class LmrOcrFullTextHeader : public LmrOcrSubHeader<OcrFullTextHeaderRecord> {
 public:
  LmrOcrFullTextHeader();
};

// ---- OCRZONE: a zone of a header or, owned by the class at page 0 and zone 0, its settings

struct OcrZoneValues {
  // The members have no initial values of their own. Inside OcrZoneRecord they share storage with
  // `settings`, whose initializer zeroes these bytes too.
  int32_t left, top, right, bottom;
  int32_t registrationX, registrationY;
  int32_t bold;
  // Holds its place so that characterSet stays at offset 40 of the zone record; reserved2 does the
  // same for xyLocations at 88.
  int32_t reserved1;
  int32_t characterSet, textContent, background, fixedPitch, italic, markLevel, points, rotation;
  int32_t spellMode, textFill, underline;
  int32_t reserved2;
  int32_t xyLocations;
  int32_t kind;  // 1 with a registration point, 2 without.
};
// 22 values take 88 bytes. In a zone record they fill offsets 8 to 95, far less than the union's
// 376.
static_assert(sizeof(OcrZoneValues) == 22 * sizeof(int32_t));

struct OcrLineRemovalValues {
  // One direction of line removal takes 8 values: this switch, `extra` and the six of the dialog.
  int32_t on;
  int32_t extra;                  // No dialog shows it.
  std::array<int32_t, 6> values;  // In the order of the Line Removal dialog.

  bool operator==(const OcrLineRemovalValues&) const = default;
};

// The image clean-up settings of one setup program. Switches are 0 or 1, sizes are pixels.
struct OcrCleanupValues {
  // The 47 values are numbered from 0 in the order of declaration, and extraSwitch3 and
  // extraSwitch11 carry their numbers in their names. A value added in the middle would shift
  // those after it and break stored settings.
  int32_t saveProcessedImage;
  int32_t blackBorder, blackBorderGap;
  int32_t extraSwitch3;
  int32_t deshade, deshadeMinWidth, deshadeMinHeight;
  int32_t deshadeMaxSpeckleWidth, deshadeMaxSpeckleHeight;
  int32_t deshadeWidthCompensation, deshadeHeightCompensation;
  int32_t extraSwitch11;
  // An angle of 25 stands for 2.5 degrees. `deskew` itself is a switch.
  int32_t deskew, deskewMinAngle, deskewMaxAngle;  // In tenths of a degree.
  int32_t despeckle, despeckleWidth, despeckleHeight;
  int32_t filters;
  uint32_t filterShadow;  // The selection that is kept while the filters are off.
  int32_t fillLineBreaks, fillLineBreaksKeepLines, lightThicken, thicken, thinning, outline;
  int32_t characterSmoothing, smoothAndClean, smoothAndCleanKeepLines;
  // Two groups of 8 values: the first takes numbers 29 to 36, the second 37 to 44, and
  // streakRemoval follows at 45.
  OcrLineRemovalValues lineRemovalH, lineRemovalV;
  int32_t streakRemoval, streakWidth;

  bool operator==(const OcrCleanupValues&) const = default;
};
// Value i of a half lies at 4 i.
static_assert(sizeof(OcrCleanupValues) == 47 * sizeof(int32_t));
// These pin the numbering. deskew is value 12 and so lies at byte 48 of its half, which is 8 + 48
// = 56 in the zone record for full text and 196 + 48 = 244 for indexing.
static_assert(offsetof(OcrCleanupValues, saveProcessedImage) == 0 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, blackBorder) == 1 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, blackBorderGap) == 2 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, extraSwitch3) == 3 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, deshade) == 4 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, deshadeMinWidth) == 5 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, deshadeMinHeight) == 6 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, deshadeMaxSpeckleWidth) == 7 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, deshadeMaxSpeckleHeight) == 8 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, deshadeWidthCompensation) == 9 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, deshadeHeightCompensation) == 10 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, extraSwitch11) == 11 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, deskew) == 12 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, deskewMinAngle) == 13 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, deskewMaxAngle) == 14 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, despeckle) == 15 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, despeckleWidth) == 16 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, despeckleHeight) == 17 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, filters) == 18 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, filterShadow) == 19 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, fillLineBreaks) == 20 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, fillLineBreaksKeepLines) == 21 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, lightThicken) == 22 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, thicken) == 23 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, thinning) == 24 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, outline) == 25 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, characterSmoothing) == 26 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, smoothAndClean) == 27 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, smoothAndCleanKeepLines) == 28 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, lineRemovalH.on) == 29 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, lineRemovalH.extra) == 30 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, lineRemovalH.values) == 31 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, lineRemovalV.on) == 37 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, lineRemovalV.extra) == 38 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, lineRemovalV.values) == 39 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, streakRemoval) == 45 * sizeof(int32_t));
static_assert(offsetof(OcrCleanupValues, streakWidth) == 46 * sizeof(int32_t));

struct OcrSettingsValues {
  // Full text comes first. Each half is 47 * 4 = 188 bytes long, which puts the indexing half at 8
  // + 188 = 196 in the record.
  OcrCleanupValues fullText, indexing;
};

struct [[gnu::packed]] OcrZoneRecord {
  // For a zone the id of its indexing or full-text header, for the settings record the id of the
  // class.
  LmrId ownerId = 0;
  LmrId fieldId = 0;
  union [[gnu::packed]] {
    // Nothing in the union tells which member is in use: page 0 and zone 0 under a class mean
    // `settings`, otherwise it is `values`. The initializer sits on the larger member, so a new
    // record starts with the whole union zeroed.
    OcrSettingsValues settings{};  // Of the settings record.
    OcrZoneValues values;          // Of a zone.
  };
  // The union takes the size of its larger member even in a zone, so page lies at 8 + 376 = 384 in
  // both kinds of record.
  int16_t page = 0;
  int16_t zone = 0;
  os::FixedText<80> text;  // The registration text.
  // The text ends at 388 + 81 = 469, and this byte makes the size even at 470.
  uint8_t padding = 0;
};
static_assert(sizeof(OcrZoneRecord) == 470);
static_assert(offsetof(OcrZoneRecord, ownerId) == 0);
static_assert(offsetof(OcrZoneRecord, fieldId) == 4);
// Value i of a zone lies at 8 + 4 i; `kind`, with i = 21, is at 92.
static_assert(offsetof(OcrZoneRecord, values.left) == 8);
static_assert(offsetof(OcrZoneRecord, values.top) == 12);
static_assert(offsetof(OcrZoneRecord, values.right) == 16);
static_assert(offsetof(OcrZoneRecord, values.bottom) == 20);
static_assert(offsetof(OcrZoneRecord, values.registrationX) == 24);
static_assert(offsetof(OcrZoneRecord, values.registrationY) == 28);
static_assert(offsetof(OcrZoneRecord, values.bold) == 32);
static_assert(offsetof(OcrZoneRecord, values.reserved1) == 36);
static_assert(offsetof(OcrZoneRecord, values.characterSet) == 40);
static_assert(offsetof(OcrZoneRecord, values.textContent) == 44);
static_assert(offsetof(OcrZoneRecord, values.background) == 48);
static_assert(offsetof(OcrZoneRecord, values.fixedPitch) == 52);
static_assert(offsetof(OcrZoneRecord, values.italic) == 56);
static_assert(offsetof(OcrZoneRecord, values.markLevel) == 60);
static_assert(offsetof(OcrZoneRecord, values.points) == 64);
static_assert(offsetof(OcrZoneRecord, values.rotation) == 68);
static_assert(offsetof(OcrZoneRecord, values.spellMode) == 72);
static_assert(offsetof(OcrZoneRecord, values.textFill) == 76);
static_assert(offsetof(OcrZoneRecord, values.underline) == 80);
static_assert(offsetof(OcrZoneRecord, values.reserved2) == 84);
static_assert(offsetof(OcrZoneRecord, values.xyLocations) == 88);
static_assert(offsetof(OcrZoneRecord, values.kind) == 92);
static_assert(offsetof(OcrZoneRecord, settings.fullText) == 8);
static_assert(offsetof(OcrZoneRecord, settings.indexing) == 196);
static_assert(offsetof(OcrZoneRecord, page) == 384);
static_assert(offsetof(OcrZoneRecord, zone) == 386);
static_assert(offsetof(OcrZoneRecord, text) == 388);
static_assert(offsetof(OcrZoneRecord, padding) == 469);

struct OcrZoneFilter {
  LmrId ownerId = 0;  // The key.
  // Here 0 leaves page and zone open, so the filter can't ask for page 0 and zone 0 as such. The
  // settings record is found by naming the class as owner.
  int16_t page = 0;
  int16_t zone = 0;
  LmrId fieldId = 0;

  bool operator==(const OcrZoneFilter&) const = default;
  bool Matches(const OcrZoneRecord& record) const;
};

// Add needs the owner.
class LmrOcrZone : public LmrRecord<OcrZoneRecord, OcrZoneFilter> {
 public:
  LmrOcrZone();

  // Like the views of LmrOcrHeader, this one shows the object's own record and changes when
  // another is read.
  std::string_view GetText() const { return record.text; }

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
};

// ---- OCRTPLSEL: ties a class to its indexing or its full-text header

struct [[gnu::packed]] OcrTemplateSelectionRecord {
  LmrId docClassId = 0;
  LmrId headerId = 0;
  // Twelve bytes that keep selector at offset 20. The reserved members are zeroed for a new record
  // but still belong to the stored layout.
  int32_t reserved1[3] = {};
  int16_t selector = 0;  // Our programs leave it 0.
  int16_t reserved2[2] = {};
  os::FixedText<250> reservedText;
  // reservedText ends at 26 + 251 = 277, and this byte rounds the record up to 278.
  uint8_t padding = 0;
};
static_assert(sizeof(OcrTemplateSelectionRecord) == 278);
static_assert(offsetof(OcrTemplateSelectionRecord, docClassId) == 0);
static_assert(offsetof(OcrTemplateSelectionRecord, headerId) == 4);
static_assert(offsetof(OcrTemplateSelectionRecord, reserved1) == 8);
static_assert(offsetof(OcrTemplateSelectionRecord, selector) == 20);
static_assert(offsetof(OcrTemplateSelectionRecord, reserved2) == 22);
static_assert(offsetof(OcrTemplateSelectionRecord, reservedText) == 26);
static_assert(offsetof(OcrTemplateSelectionRecord, padding) == 277);

struct OcrTemplateSelectionFilter {
  LmrId docClassId = 0;
  // The class is not part of the key, so a search by docClassId alone depends on Matches.
  LmrId headerId = 0;  // The key.
  int16_t selector = 0;

  bool operator==(const OcrTemplateSelectionFilter&) const = default;
  bool Matches(const OcrTemplateSelectionRecord& record) const;
};

// Add needs both ids.
class LmrOcrTemplateSelection
    : public LmrRecord<OcrTemplateSelectionRecord, OcrTemplateSelectionFilter> {
 public:
  LmrOcrTemplateSelection();

 private:
  ResultCode ChooseAccess() override;
  ResultCode CheckAdd(LmrCommit commit) override;
};

}  // namespace tarnel
