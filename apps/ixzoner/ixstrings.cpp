/*
 * Holds the English text for each number of IndexSetupString and builds messages from those texts.
 * The table is handed out as a span by IndexSetupStrings. The formatting functions do not read it
 * themselves: they pass the number and the inserts as strings to ui::FormatString. Numeric inserts
 * are turned into decimal text first.
 */
#include "apps/ixzoner/ixstrings.h"

namespace tarnel {
namespace {

// Each number of the enum has one entry here, in the enum's order, so a new number needs a new
// entry too. Adjacent literals are joined without a separator, so a text that runs over several
// lines needs its own space at the end of a piece. What "%1" and "%2" stand for differs between
// texts: in kStrCannotSaveZone they are zone and page, in kStrPageOutOfRange the lowest and
// highest page, in kStrOnlyOneZone "%1" is the page.
constexpr ui::StringEntry kStrings[] = {
    {kStrViewerInitFailed, "Image Viewer initialization failed."},
    {kStrRequiredInfo,
     "All of the required information must be supplied or the 'OCR Index and Zoning' processing "
     "queue cannot be added to the document class."},
    {kStrNoWidth, "The Display Viewer 'Width' property could not be set."},
    {kStrNoHeight, "The Display Viewer 'Height' property could not be set."},
    {kStrNoTop, "The Display Viewer 'Top' property could not be set."},
    {kStrNoLeft, "The Display Viewer 'Left' property could not be set."},
    {kStrNoScrollbars, "The Display Viewer 'Scrollbars' property could not be set."},
    {kStrNoScaleMode, "The Display Viewer 'Scalemode' property could not be set."},
    {kStrNoMode, "The Display Viewer 'Scalemode' property could not be set."},
    {kStrNoScaleToGrey, "The Display Viewer 'Scale To Grey' property could not be set."},
    {kStrNoNumbers, "The Display Viewer 'Numbers' property could not be set."},
    {kStrNoBorderWidth, "The Display Viewer 'Border Width' property could not be set."},
    {kStrNoBorderColor, "The Display Viewer 'Border Color' property could not be set."},
    {kStrNoDocName, "The Display Viewer 'Document Name' property could not be set with %1."},
    {kStrCannotOpenImage, "The Display Viewer could not open image '%1'."},
    {kStrCannotSelectZone, "The Display Viewer could not select zone '%1'."},
    {kStrNoCurrentRect, "The Display Viewer could not set current rectangle '%1'."},
    {kStrCannotDeleteRect, "The Display Viewer could not delete current rectangle '%1'."},
    {kStrNoZoomMode, "The Display Viewer could not set zoom mode."},
    {kStrNoScaleFactor, "The Display Viewer could not set the scale factor."},
    {kStrNoRegistrationMode, "The Display Viewer could not set registration mode."},
    {kStrCannotWriteRect, "Unable to update the zone coordinates in the database."},
    {kStrCannotSetPage, "The Display Viewer could not set page %1."},
    {kStrCannotLoadZone, "Unable to obtain database information about Zone '%1' on Page '%2'."},
    {kStrCannotDrawZone, "Unable to display Zone '%1' on Page '%2'."},
    {kStrNoErrLogPath, "The Display Viewer could not set the error log path property."},
    {kStrNoIndexFields,
     "No index fields found in the document class.  Cannot add OCR Index and Zoning Queue."},
    {kStrSampleNotFound,
     "%1 not found. Cannot load OCR Index and Zoning information. Restore the file or select a new "
     "file."},
    {kStrCannotLoadZoneList, "Unable to load the OCR zone information."},
    {kStrCannotDeleteAll,
     "Unable to delete all of the OCR Index database information for document class '%1'."},
    {kStrCannotDeleteObsolete,
     "Unable to delete all of the obsolete OCR Index database information."},
    {kStrQueueRemoved,
     "All of the OCR zones were removed ... this queue will be deleted from the '%1' document "
     "class."},
    {kStrCannotInitialize,
     "Unable to initialize the database information for '%1' document class."},
    {kStrCannotAccessZone, "Unable to access database information about Zone '%1' on Page '%2'."},
    {kStrCannotSaveZone, "Unable to save Zone '%1' on Page '%2'."},
    {kStrCannotUpdateZone, "Unable to update Zone '%1' on Page '%2'."},
    {kStrPointOutsideZone, "The selected point does not fall within an active zone."},
    {kStrCannotSavePoint, "Unable to save registration point for Zone '%1' on Page '%2'."},
    {kStrNoZoneSelected, "No OCR Zone is currently selected."},
    {kStrFileMissing, "'%1' does not exist."},
    {kStrCannotSaveSetup, "Unable to save the OCR data."},
    {kStrSampleRequired, "A sample file must be selected."},
    {kStrPageOutOfRange,
     "Invalid page number entered. The valid range of pages for this document is %1 to %2."},
    {kStrZoneOutOfRange, "Invalid zone number entered. There are %1 zones on page %2."},
    {kStrOnlyOneZone, "Invalid zone number entered. There is only one zone on page %1."},
    {kStrConfirmDeleteZone, "Do you really want to delete Zone '%1'?"},
    {kStrDefineZone, "Define Zone '%1'"},
    {kStrCannotListFields, "Unable to retrieve the index fields for '%1' document class."},
    {kStrFieldOrPointRequired,
     "Either an index field must be selected OR a registration point must be defined."},
    {kStrFieldTaken, "This index field is already assigned to another zone."},
    {kStrDateFieldUnsupported,
     "'SQL_DATE' and 'SQL_TIME' data types are not currently supported for OCR.  Suggestion:  "
     "Change data type to 'SQL_VARCHAR' or 'SQL_CHAR' and use SBL validation."},
    {kStrPointRequired, "A registration point must be selected."},
    {kStrNoFieldType, "Unable to obtain the data type for this index field."},
    {kStrInvalidPage, "Invalid page number."},
    {kStrNoPageEntered, "No page number entered."},
    {kStrInvalidZone, "Invalid zone number."},
    {kStrNoZoneEntered, "No zone number entered."},
    {kStrRegistrationZoneMoved,
     "Registration zone '%1' was moved, invalidating its registration point. Re-select point to "
     "ensure maximum OCR accuracy."},
    {kStrFieldRequired, "An index field must be selected."},
    {kStrTitle, "OCR Index and Zoning Setup"},
    {kStrTooFewPages,
     "The new sample file contains fewer pages than the original. Existing zones would map onto "
     "non-existant pages -- restoring original sample file."},
    {kStrManual, "MANUAL"},
    {kStrOcr, "OCR"},
    {kStrNoField, "[ None ]"},
    {kStrRegistrationOnly, "[ Use for registration only ]"},
};

}  // namespace

// The span points into a constant array with static storage, so it stays valid for the whole run
// and the caller neither copies nor frees anything.
std::span<const ui::StringEntry> IndexSetupStrings() { return kStrings; }

// Passes a single insert, so it suits texts whose only placeholder is "%1". A text with "%2" as
// well, such as kStrCannotDrawZone, needs two inserts. The result is a new string that does not
// depend on the insert's lifetime.
std::string FormatTextMessage(ui::StringId id, std::string_view insert) {
  return ui::FormatString(id, {insert});
}

// An int16_t page or zone number also lands here, by promotion to int. For example,
// kStrCannotSetPage with 7 gives "The Display Viewer could not set page 7." The temporary string
// from std::to_string lives until the other overload has returned, so the view into it stays valid
// during the call.
std::string FormatTextMessage(ui::StringId id, int insert) {
  return FormatTextMessage(id, std::to_string(insert));
}

// The parameters come as page, zone, but the inserts go in as zone, page, because the texts name
// the zone first. With page 3 and zone 2, kStrCannotSaveZone gives "Unable to save Zone '2' on
// Page '3'." Both arguments are plain ints, so the compiler does not notice when a caller swaps
// them.
std::string FormatZoneMessage(ui::StringId id, int page, int zone) {
  return ui::FormatString(id, {std::to_string(zone), std::to_string(page)});
}

}  // namespace tarnel
