// Lock masks, with one bit per record type, and the lists of requests that are made from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rdm/rdm.h"

namespace tarnel {

using LmrLockMask = uint32_t;

inline constexpr LmrLockMask kLockProcessDesc = 1U << 0;
inline constexpr LmrLockMask kLockQueue = 1U << 1;
inline constexpr LmrLockMask kLockUniqueNumber = 1U << 2;
inline constexpr LmrLockMask kLockDocClass = 1U << 3;
inline constexpr LmrLockMask kLockFieldTemplate = 1U << 4;
inline constexpr LmrLockMask kLockDocClassIndex = 1U << 5;
inline constexpr LmrLockMask kLockBatch = 1U << 6;
inline constexpr LmrLockMask kLockBatchStats = 1U << 7;
inline constexpr LmrLockMask kLockDocument = 1U << 8;
inline constexpr LmrLockMask kLockPage = 1U << 9;
inline constexpr LmrLockMask kLockBatchField = 1U << 10;
inline constexpr LmrLockMask kLockBatchData = 1U << 11;
inline constexpr LmrLockMask kLockBarCodeTemplate = 1U << 12;
inline constexpr LmrLockMask kLockBarCodeZone = 1U << 13;
inline constexpr LmrLockMask kLockIndexDesc = 1U << 14;
inline constexpr LmrLockMask kLockClassValidate = 1U << 15;
inline constexpr LmrLockMask kLockCaptureSetup = 1U << 16;
inline constexpr LmrLockMask kLockCaptureDataSetup = 1U << 17;
inline constexpr LmrLockMask kLockRelease = 1U << 18;
inline constexpr LmrLockMask kLockScannerProfile = 1U << 19;
inline constexpr LmrLockMask kLockOcrHeader = 1U << 20;
inline constexpr LmrLockMask kLockOcrZone = 1U << 21;
inline constexpr LmrLockMask kLockOcrTemplateSelection = 1U << 22;
inline constexpr LmrLockMask kLockReleaseCol = 1U << 23;
inline constexpr LmrLockMask kLockOcrIndexingHeader = 1U << 24;
inline constexpr LmrLockMask kLockOcrFullTextHeader = 1U << 25;

// A class, its index fields and their templates.
inline constexpr LmrLockMask kLockClassFields =
    kLockDocClass | kLockFieldTemplate | kLockDocClassIndex;

// All five record types of an OCR setup.
inline constexpr LmrLockMask kLockOcrSetup = kLockOcrHeader | kLockOcrZone |
                                             kLockOcrTemplateSelection | kLockOcrIndexingHeader |
                                             kLockOcrFullTextHeader;

using LmrLockList = std::vector<RdmLockRequest>;

// The bit of a record type; 0 for any other number.
LmrLockMask LmrLockOf(RdmRecordType type);

// One request per bit of `mask`, in the order that all programs of the product use.
LmrLockList BuildLockList(char mode, LmrLockMask mask);

// The requests as the error log shows them: "BHEADER(w) BDOC(w) ".
std::string FormatLockList(const LmrLockList& requests, std::string_view prefix = {});

}  // namespace tarnel
