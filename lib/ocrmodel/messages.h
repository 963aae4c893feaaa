// The result codes of the OCR setup model and the setup programs. Their texts are in the message
// file; "%s" below marks the codes whose text takes an insert.
#pragma once

#include "lib/vlx/result.h"

namespace tarnel {

// An operation that answers a question gives one of these two, or else a failure code.
inline constexpr ResultCode kAnswerNo = 0;
inline constexpr ResultCode kAnswerYes = 1;

constexpr ResultCode ToAnswer(bool yes) { return yes ? kAnswerYes : kAnswerNo; }
constexpr bool IsAnswer(ResultCode result) { return result == kAnswerNo || result == kAnswerYes; }

// kOk for either answer.
constexpr ResultCode FailureOf(ResultCode result) { return IsAnswer(result) ? kOk : result; }

// Outcomes that are never reported.
inline constexpr ResultCode kSampleFileMissing = 0xA0518;
inline constexpr ResultCode kNothingLeftToSave = 0xA0519;
inline constexpr ResultCode kNoSuchEntry = 0xA057B;

// Questions and notices.
inline constexpr ResultCode kMsgSaveChanges = 0xA051A;
inline constexpr ResultCode kMsgDiscardChanges = 0xA051D;
inline constexpr ResultCode kMsgValidModes = 0xA0521;
inline constexpr ResultCode kMsgSelectOutputFormat = 0xA0524;
inline constexpr ResultCode kMsgOneBatch = 0xA0525;
inline constexpr ResultCode kMsgManyBatches = 0xA0526;  // %s: how many.
inline constexpr ResultCode kMsgBatchCheckFailed = 0xA0590;
inline constexpr ResultCode kMsgBatchesBlockChange = 0xA0593;  // %s: the class's name.
inline constexpr ResultCode kMsgSelectLanguage = 0xA064F;
inline constexpr ResultCode kMsgSelectCountry = 0xA0650;

// Failures of a setup program.
inline constexpr ResultCode kErrDatabaseStep = 0xA0516;
inline constexpr ResultCode kErrNoWorkstationId = 0xA051E;
inline constexpr ResultCode kErrLoadSetup = 0xA051F;    // %s: the class's name.
inline constexpr ResultCode kErrUnknownMode = 0xA0520;  // %s: the switch.
inline constexpr ResultCode kErrDatabaseLogin = 0xA057C;
inline constexpr ResultCode kErrClassName = 0xA0584;  // %s: the class id.
inline constexpr ResultCode kErrStartUp = 0xA0585;
inline constexpr ResultCode kErrNoClassSwitch = 0xA058E;
inline constexpr ResultCode kErrSaveFullText = 0xA05FC;
inline constexpr ResultCode kErrWriteProfile = 0xA0602;

// Failures by record and step.
inline constexpr ResultCode kErrClassFind = 0xA057D;
inline constexpr ResultCode kErrClassOpen = 0xA057E;
inline constexpr ResultCode kErrClassWrite = 0xA057F;
inline constexpr ResultCode kErrClassRead = 0xA0580;
inline constexpr ResultCode kErrClassMissing = 0xA0583;

inline constexpr ResultCode kErrBatchesOpen = 0xA058F;

inline constexpr ResultCode kErrIndexFieldOpen = 0xA0594;
inline constexpr ResultCode kErrIndexFieldFind = 0xA0595;
inline constexpr ResultCode kErrIndexFieldRead = 0xA0597;

inline constexpr ResultCode kErrFieldTemplateOpen = 0xA0598;
inline constexpr ResultCode kErrFieldTemplateFind = 0xA0599;
inline constexpr ResultCode kErrFieldTemplateRead = 0xA059B;

inline constexpr ResultCode kErrProcessOpen = 0xA059C;
inline constexpr ResultCode kErrProcessFind = 0xA059D;
inline constexpr ResultCode kErrProcessRead = 0xA059F;

inline constexpr ResultCode kErrHeaderOpen = 0xA05DE;  // These three: also the full-text header.
inline constexpr ResultCode kErrHeaderAdd = 0xA05E7;
inline constexpr ResultCode kErrHeaderWrite = 0xA05ED;
inline constexpr ResultCode kErrOcrRead = 0xA05DF;  // The OCR header or a zone.
inline constexpr ResultCode kErrHeaderMissing = 0xA05E0;
inline constexpr ResultCode kErrHeaderDetach = 0xA05E2;
inline constexpr ResultCode kErrHeaderDelete = 0xA05E3;

inline constexpr ResultCode kErrFullTextHeaderRead = 0xA05E4;
inline constexpr ResultCode kErrFullTextHeaderDelete = 0xA05E5;
inline constexpr ResultCode kErrFullTextHeaderMissing = 0xA05E6;

inline constexpr ResultCode kErrSelectionOpen = 0xA05E8;
inline constexpr ResultCode kErrSelectionAdd = 0xA05E9;
inline constexpr ResultCode kErrSelectionRead = 0xA05EA;
inline constexpr ResultCode kErrSelectionDelete = 0xA05EB;
inline constexpr ResultCode kErrSelectionFind = 0xA05EC;

inline constexpr ResultCode kErrZoneMissing = 0xA05EF;
inline constexpr ResultCode kErrZoneOpen = 0xA05F0;
inline constexpr ResultCode kErrZoneAdd = 0xA05F1;
inline constexpr ResultCode kErrZoneWrite = 0xA05F2;
inline constexpr ResultCode kErrZoneDelete = 0xA05F4;
// What is stored at a zone's place is no longer the zone that the list shows.
inline constexpr ResultCode kErrZonesChanged = 0xA05F9;

inline constexpr ResultCode kErrIndexingHeaderRead = 0xA05F5;
inline constexpr ResultCode kErrIndexingHeaderDelete = 0xA05F6;
inline constexpr ResultCode kErrIndexingHeaderMissing = 0xA05F7;
inline constexpr ResultCode kErrIndexingHeaderAdd = 0xA05F8;
inline constexpr ResultCode kErrIndexingHeaderOpen = 0xA05FB;

inline constexpr ResultCode kErrDescriptorOpen = 0xA0641;
inline constexpr ResultCode kErrDescriptorFind = 0xA0642;
inline constexpr ResultCode kErrDescriptorRead = 0xA0643;
inline constexpr ResultCode kErrDescriptorSave = 0xA0644;
inline constexpr ResultCode kErrDescriptorWrite = 0xA0645;
inline constexpr ResultCode kErrDescriptorDelete = 0xA0646;

inline constexpr ResultCode kErrValidationOpen = 0xA0648;
inline constexpr ResultCode kErrValidationFind = 0xA0649;
inline constexpr ResultCode kErrValidationRead = 0xA064A;
inline constexpr ResultCode kErrValidationAdd = 0xA064B;
inline constexpr ResultCode kErrValidationWrite = 0xA064C;
inline constexpr ResultCode kErrValidationDelete = 0xA064D;

}  // namespace tarnel
