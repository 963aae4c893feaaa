// The input of the memory filter's fuzzer: steps, each a byte followed by its arguments. A number
// is 16 bits, little-endian; data is a number, then that many bytes.
#pragma once

#include <array>

#include "platform/imaging/storage_message.h"

namespace tarnel::test {

enum RamStep : uint8_t {
  kStepFormat,     // Width, height, bits, samples.
  kStepKey,        // The number of the key's bit.
  kStepSet,        // An index into kPlainCodes, the value.
  kStepSeek,       // The line length.
  kStepWrite,      // The block flag, data.
  kStepRead,       // The byte count.
  kStepGetForm,    // The number of the form's bit.
  kStepSetPacked,  // Data: a packed bitmap.
  kStepSetAgain,   // The numbers of two forms' bits: the first one's handle is set as the second.
  kStepPalette,    // Data: the colours of a palette table, which is set and then read back.
  kStepPaletteCount,   // The count.
  kStepPaletteHandle,  // Which: none, the host's palette, the object's own, or no palette at all.
  kStepContext,        // Which: none, a palette device, or a plain memory context.
  kStepSetBitmap,      // Width, height, the number of a depth; data: the rows.
  kStepClone,          // The number of a form's bit, which the clone is asked for.
  kStepDelete,
  kStepCount,
};

inline constexpr std::array kPlainCodes = {SFI_OPTIONS, SFI_KEEPFLAGS, SFI_BOTTOMUP, SFI_IMAGEFORM,
                                           SFI_ROWSPERSTRIP};

}  // namespace tarnel::test
