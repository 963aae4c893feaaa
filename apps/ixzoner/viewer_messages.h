// The messages through which the form drives the image viewer.
#pragma once

#include <cstdint>

namespace tarnel {

// Unless it says otherwise a message has no parameter and is answered with 0.
enum ViewerMessage : uint16_t {
  // Opens the application's sample file at its current page. A file that cannot be shown leaves the
  // application without one; a file with too few pages for the zones gives way to the previous
  // one. The answer is not 0 in both cases.
  WM_VIEWER_OPENDOCUMENT = 0x480,

  // Makes the page of that number the current one, and selects its first zone. A page that cannot
  // be shown leaves the application without a sample file.
  WM_VIEWER_SHOWPAGE,

  WM_VIEWER_SELECTZONE,        // The zone of that number.
  WM_VIEWER_SYNCSELECTION,     // Makes the selected zone the template's current one.
  WM_VIEWER_DELETEZONE,        // The zone of that number, without asking.
  WM_VIEWER_DEFINEMODE,        // The mouse draws and edits zones.
  WM_VIEWER_REGISTRATIONMODE,  // The next click picks the selected zone's registration point.
  WM_VIEWER_ZOOMMODE,          // The mouse zooms.
  WM_VIEWER_COUNTZONES,        // Answers the number of rectangles on the page.

  // Stores the rectangles that were moved. Moving a registration zone sets the stop flag. The
  // answer
  // is not 0 when a rectangle could not be stored, or not even be compared with what is.
  WM_VIEWER_SAVEZONES,
};
static_assert(WM_VIEWER_SAVEZONES == 0x489);

}  // namespace tarnel
