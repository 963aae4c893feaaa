// The image library's operations on storage objects, which it reaches through the manager.
//
// A source gives the image that it holds in raw or run-length form; failing that, its data is read
// and decoded. A key that the library cannot decode gives SFE_NOCONVERT, damaged data SFE_BADDATA.
#pragma once

#include "platform/imaging/handle.h"
#include "platform/imaging/storage_manager.h"

namespace tarnel {

enum class GrxSetting {
  kInvert = 136,     // Display: whether a bilevel image is drawn as its negative. At first 0.
  kBandLines = 550,  // Copy: the most lines that one write carries. At first 1.
};

void GRXSETTINGSOPEN(imaging::Handle& slot);
StorageError GRXSETTINGSSET(imaging::Handle settings, GrxSetting setting, uint32_t value);
StorageError GRXSETTINGSCLOSE(imaging::Handle settings);

using OwnedSettings = imaging::Owned<GRXSETTINGSCLOSE>;

// Gives `destination` the size, format, resolution and palette of `source`, and writes the pixels
// to it as uncompressed lines. Both objects are open, and stay so.
StorageError GRXIMAGECOPY(StorageHandle source, StorageHandle destination,
                          imaging::Handle settings);

// Draws the image at the top left of the context's bitmap, which must be monochrome for a bilevel
// image and true colour for any other (else SFE_BADFORMAT).
StorageError GRXIMAGEDISPLAY(StorageHandle source, imaging::Handle settings,
                             imaging::Handle context);

}  // namespace tarnel
