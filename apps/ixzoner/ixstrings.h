// The program's numbered texts.
#pragma once

#include <span>
#include <string>

#include "platform/ui/string_table.h"

namespace tarnel {

// A text that is reported shows its number in the error log.
enum IndexSetupString : ui::StringId {
  // The values are written out, with gaps such as the one between 55 and 57, so adding or removing
  // a name does not shift the numbers of the others.
  kStrViewerInitFailed = 5,
  kStrRequiredInfo = 34,
  kStrNoWidth = 35,
  kStrNoHeight = 36,
  kStrNoTop = 37,
  kStrNoLeft = 38,
  kStrNoScrollbars = 39,
  kStrNoScaleMode = 40,
  kStrNoMode = 41,
  kStrNoScaleToGrey = 42,
  kStrNoNumbers = 43,
  kStrNoBorderWidth = 44,
  kStrNoBorderColor = 45,
  kStrNoDocName = 46,
  kStrCannotOpenImage = 47,
  kStrCannotSelectZone = 48,
  kStrNoCurrentRect = 49,
  kStrCannotDeleteRect = 50,
  kStrNoZoomMode = 51,
  kStrNoScaleFactor = 52,
  kStrNoRegistrationMode = 53,
  kStrCannotWriteRect = 54,
  kStrCannotSetPage = 55,
  kStrCannotLoadZone = 57,
  kStrCannotDrawZone = 58,
  kStrNoErrLogPath = 59,
  kStrNoIndexFields = 60,
  kStrSampleNotFound = 61,
  kStrCannotLoadZoneList = 62,
  kStrCannotDeleteAll = 63,
  kStrCannotDeleteObsolete = 64,
  kStrQueueRemoved = 66,
  kStrCannotInitialize = 67,
  kStrCannotAccessZone = 70,
  kStrCannotSaveZone = 72,
  kStrCannotUpdateZone = 73,
  kStrPointOutsideZone = 74,
  kStrCannotSavePoint = 75,
  kStrNoZoneSelected = 76,
  kStrFileMissing = 77,
  kStrCannotSaveSetup = 78,
  kStrSampleRequired = 79,
  // Takes the lowest and the highest valid page, in that order.
  kStrPageOutOfRange = 80,
  // "%1" is a count of zones here, not a zone number: with 4 and 3 the text says that there are 4
  // zones on page 3.
  kStrZoneOutOfRange = 81,
  // Unlike the text before it, this one has the page as "%1" and takes no second insert.
  kStrOnlyOneZone = 82,
  kStrConfirmDeleteZone = 83,
  kStrDefineZone = 84,
  kStrCannotListFields = 85,
  kStrFieldOrPointRequired = 86,
  kStrFieldTaken = 87,
  kStrDateFieldUnsupported = 88,
  kStrPointRequired = 89,
  kStrNoFieldType = 90,
  kStrInvalidPage = 91,
  kStrNoPageEntered = 92,
  kStrInvalidZone = 93,
  kStrNoZoneEntered = 94,
  kStrRegistrationZoneMoved = 96,
  kStrFieldRequired = 97,
  kStrTitle = 99,
  kStrTooFewPages = 400,
  // From here to the end the texts are short labels without placeholders, not messages.
  kStrManual = 401,
  kStrOcr = 402,
  kStrNoField = 403,
  kStrRegistrationOnly = 404,
};

// One entry for each number above.
std::span<const ui::StringEntry> IndexSetupStrings();

// The string with "%1" replaced.
std::string FormatTextMessage(ui::StringId id, std::string_view insert);
// The number is inserted in decimal.
std::string FormatTextMessage(ui::StringId id, int insert);

// The string with "%1" replaced by the zone's number and "%2" by the page's.
std::string FormatZoneMessage(ui::StringId id, int page, int zone);

}  // namespace tarnel
