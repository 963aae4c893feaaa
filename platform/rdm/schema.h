// The schema of the capture database: its record types, keys, sets, addresses and files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarnel {

inline constexpr std::string_view kRdmDatabaseName = "VODODA";

// The version that a new database gets, in the last field of its one SCALARNO record.
inline constexpr int32_t kRdmDatabaseVersion = 202;

enum RdmRecordType : int16_t {
  kRecNone = 0,
  kRecProcDesc = 10000,
  kRecQueue,
  kRecFieldTpl,
  kRecDcIx,
  kRecDocClass,
  kRecScalarNo,
  kRecIxDesc,
  kRecClassVal,
  kRecBHeader,
  kRecBStats,
  kRecBDoc,
  kRecBPage,
  kRecBField,
  kRecBData,
  kRecCapSetup,
  kRecCapDataSetup,
  kRecScannerProfile,
  kRecBcTpl,
  kRecBcZone,
  kRecOcrHdr,
  kRecOcrIxHdr,
  kRecOcrFtHdr,
  kRecOcrZone,
  kRecOcrTplSel,
  kRecRel,
  kRecRelCol,
};

enum RdmSet : int16_t {
  kSetNone = 0,
  kSetClassFields = 20000,
  kSetTemplateUses = 20001,
  kSetBatchDocuments = 20003,
  kSetDocumentPages = 20005,
  kSetDocumentFields = 20006,
};

// (record type - 10000) x 1000 + field number.
enum RdmKeyField : int32_t {
  kKeyProcDescId = 0,
  kKeyIxDescClass = 6000,
  kKeyClassValClass = 7000,
  kKeyBHeaderName = 8016,
  kKeyBDocNumber = 10003,
  kKeyOcrHdrClass = 19000,
  kKeyOcrZoneOwner = 22000,
  kKeyOcrTplSelHeader = 23001,
  kKeyRelClass = 24000,
  kKeyRelColClass = 25000,
};

// A file number in the top byte and a slot, from 1, below it; 0 is no record. Each record type has
// a file number of its own. An address that was committed is never given out again.
using RdmAddress = int32_t;
inline constexpr int kRdmSlotBits = 24;
inline constexpr RdmAddress kRdmFirstBatchAddress = 0x04000001;

enum class RdmGroup : uint8_t { kSetup, kBatch, kEngine };

struct RdmRecordInfo {
  RdmRecordType type;
  std::string_view name;
  size_t size;
  int fileNumber;
  RdmGroup group;
  std::string_view lockName;  // the file name under which the lock manager shows its lock
};

struct RdmKeyInfo {
  enum Kind : uint8_t { kInt32, kText };

  RdmKeyField field;
  RdmRecordType type;
  size_t offset;
  size_t size;
  Kind kind;
  bool unique;
};

struct RdmSetInfo {
  RdmSet set;
  RdmRecordType owner;
  RdmRecordType member;
};

struct RdmFileInfo {
  std::string_view name;
  RdmGroup group;
  bool holdsRecords;  // such a file may be copied by RdmCopyFile only
};

// The size of the record types whose fields none of our programs knows.
inline constexpr size_t kRdmOpaqueRecordSize = 256;

// In type order.
inline constexpr auto kRdmRecords = std::to_array<RdmRecordInfo>({
    {kRecProcDesc, "PROCDESC", 1522, 14, RdmGroup::kSetup, "PROCDESC.DAT"},
    {kRecQueue, "QUEUE", kRdmOpaqueRecordSize, 15, RdmGroup::kSetup, "QUEUE.DAT"},
    {kRecFieldTpl, "FIELDTPL", 128, 2, RdmGroup::kSetup, "FIELDTPL.DAT"},
    {kRecDcIx, "DCIX", 8, 3, RdmGroup::kSetup, "DCIX.DAT"},
    {kRecDocClass, "DOCCLASS", 666, 1, RdmGroup::kSetup, "DOCCLASS.DAT"},
    {kRecScalarNo, "SCALARNO", 36, 10, RdmGroup::kBatch, "SCALARNO.DAT"},
    {kRecIxDesc, "IXDESC", 38, 11, RdmGroup::kSetup, "IXDESC.DAT"},
    {kRecClassVal, "CLASSVAL", 258, 12, RdmGroup::kSetup, "CLASSVAL.DAT"},
    {kRecBHeader, "BHEADER", 834, 4, RdmGroup::kBatch, "BHEADER.DAT"},
    {kRecBStats, "BSTATS", kRdmOpaqueRecordSize, 5, RdmGroup::kBatch, "BSTATS.DAT"},
    {kRecBDoc, "BDOC", 360, 6, RdmGroup::kBatch, "BDOC.DAT"},
    {kRecBPage, "BPAGE", 110, 7, RdmGroup::kBatch, "BPAGE.DAT"},
    {kRecBField, "BFIELD", 394, 8, RdmGroup::kBatch, "BFIELD.DAT"},
    {kRecBData, "BDATA", kRdmOpaqueRecordSize, 9, RdmGroup::kBatch, "BDATA.DAT"},
    {kRecCapSetup, "CAPSETUP", kRdmOpaqueRecordSize, 13, RdmGroup::kSetup, "CAPSETUP.DAT"},
    {kRecCapDataSetup, "CAPDATASETUP", kRdmOpaqueRecordSize, 16, RdmGroup::kSetup, "CAPDATA.DAT"},
    {kRecScannerProfile, "SCANNERPROFILE", kRdmOpaqueRecordSize, 17, RdmGroup::kSetup,
     "SCANPROF.DAT"},
    {kRecBcTpl, "BCTPL", kRdmOpaqueRecordSize, 18, RdmGroup::kSetup, "BCTPL.DAT"},
    {kRecBcZone, "BCZONE", kRdmOpaqueRecordSize, 19, RdmGroup::kSetup, "BCZONE.DAT"},
    {kRecOcrHdr, "OCRHDR", 522, 20, RdmGroup::kSetup, "OCRHDR.DAT"},
    {kRecOcrIxHdr, "OCRIXHDR", 48, 21, RdmGroup::kSetup, "OCRIXHDR.DAT"},
    {kRecOcrFtHdr, "OCRFTHDR", 52, 22, RdmGroup::kSetup, "OCRFTHDR.DAT"},
    {kRecOcrZone, "OCRZONE", 470, 23, RdmGroup::kSetup, "OCRZONE.DAT"},
    {kRecOcrTplSel, "OCRTPLSEL", 278, 24, RdmGroup::kSetup, "OCRTPSEL.DAT"},
    {kRecRel, "REL", 1556, 25, RdmGroup::kSetup, "REL.DAT"},
    {kRecRelCol, "RELCOL", 260, 26, RdmGroup::kSetup, "RELCOL.DAT"},
});

// A key is unique only where callers count on the refusal: a setup program that could not find out
// whether its class has an OCR header adds one.
inline constexpr auto kRdmKeys = std::to_array<RdmKeyInfo>({
    {kKeyProcDescId, kRecProcDesc, 0, 4, RdmKeyInfo::kInt32, false},
    {kKeyIxDescClass, kRecIxDesc, 0, 4, RdmKeyInfo::kInt32, false},
    {kKeyClassValClass, kRecClassVal, 0, 4, RdmKeyInfo::kInt32, false},
    {kKeyBHeaderName, kRecBHeader, 46, 31, RdmKeyInfo::kText, false},
    {kKeyBDocNumber, kRecBDoc, 12, 4, RdmKeyInfo::kInt32, false},
    {kKeyOcrHdrClass, kRecOcrHdr, 0, 4, RdmKeyInfo::kInt32, true},
    {kKeyOcrZoneOwner, kRecOcrZone, 0, 4, RdmKeyInfo::kInt32, false},
    {kKeyOcrTplSelHeader, kRecOcrTplSel, 4, 4, RdmKeyInfo::kInt32, false},
    {kKeyRelClass, kRecRel, 0, 4, RdmKeyInfo::kInt32, false},
    {kKeyRelColClass, kRecRelCol, 0, 4, RdmKeyInfo::kInt32, false},
});

inline constexpr auto kRdmSets = std::to_array<RdmSetInfo>({
    {kSetClassFields, kRecDocClass, kRecDcIx},
    {kSetTemplateUses, kRecFieldTpl, kRecDcIx},
    {kSetBatchDocuments, kRecBHeader, kRecBDoc},
    {kSetDocumentPages, kRecBDoc, kRecBPage},
    {kSetDocumentFields, kRecBDoc, kRecBField},
});

inline constexpr std::string_view kRdmSetupFile = "VODODA.DBD";
inline constexpr std::string_view kRdmBatchFile = "TRVBATD1.DAT";

// The subdirectory that holds the batch and engine groups of a database without batches.
inline constexpr std::string_view kRdmEmptyDirectory = "EMPTYDB";

// The file set of a database, in the order in which it is copied.
inline constexpr auto kRdmFiles = std::to_array<RdmFileInfo>({
    {kRdmSetupFile, RdmGroup::kSetup, true},   {"TRVTPL.DAT", RdmGroup::kSetup, false},
    {"TRVMISC.DAT", RdmGroup::kSetup, false},  {"TRVZONE.DAT", RdmGroup::kSetup, false},
    {"TRVREL1.DAT", RdmGroup::kSetup, false},  {"TRVREL2.DAT", RdmGroup::kSetup, false},
    {"TRVDOCCL.DAT", RdmGroup::kSetup, false}, {"TRVPROCS.DAT", RdmGroup::kSetup, false},
    {"TRVINDEX.KEY", RdmGroup::kSetup, false}, {"TRVCAPTR.KEY", RdmGroup::kSetup, false},
    {"TRVBSCHM.KEY", RdmGroup::kSetup, false}, {"TRVOSCHM.KEY", RdmGroup::kSetup, false},
    {"TRVRELEA.KEY", RdmGroup::kSetup, false}, {"TRVPROCS.KEY", RdmGroup::kSetup, false},
    {kRdmBatchFile, RdmGroup::kBatch, true},   {"TRVBATD2.DAT", RdmGroup::kBatch, false},
    {"TRVBATD3.DAT", RdmGroup::kBatch, false}, {"TRVBATD4.DAT", RdmGroup::kBatch, false},
    {"TRVBATD5.DAT", RdmGroup::kBatch, false}, {"TRVBATD6.DAT", RdmGroup::kBatch, false},
    {"TRVBAT.KEY", RdmGroup::kBatch, false},   {"TRVSYSTM.DAT", RdmGroup::kBatch, false},
    {"TRVSYSTM.KEY", RdmGroup::kBatch, false}, {"RDM.INI", RdmGroup::kEngine, false},
});

constexpr bool RdmIsRecordType(RdmRecordType type) {
  return type >= kRdmRecords.front().type && type <= kRdmRecords.back().type;
}

// `type` must be a record type.
constexpr const RdmRecordInfo& RdmRecord(RdmRecordType type) {
  return kRdmRecords[static_cast<size_t>(type - kRdmRecords.front().type)];
}

// The only type that a record at `address` can have; kRecNone when no record can lie there.
constexpr RdmRecordType RdmAddressType(RdmAddress address) {
  for (const RdmRecordInfo& record : kRdmRecords) {
    if (record.fileNumber == address >> kRdmSlotBits) return record.type;
  }
  return kRecNone;
}

static_assert(RdmRecord(kRecRelCol).type == kRecRelCol);
static_assert(RdmAddressType(kRdmFirstBatchAddress) == kRecBHeader);

}  // namespace tarnel
