// The pixels of a bitmap, for drawing on them. Private to the layer.
#pragma once

#include <vector>

#include "platform/imaging/graphics.h"

namespace tarnel::imaging {

struct Surface {
  uint16_t width;
  uint16_t height;
  uint16_t bitCount;
  std::vector<uint8_t> rows;

  // Line 0 is the top one.
  std::span<uint8_t> Line(size_t y) {
    const size_t pitch = RowPitch(width, bitCount);
    return std::span(rows).subspan((height - 1 - y) * pitch, pitch);
  }
};

// The bitmap that is selected into the context, or null.
Surface* SelectedSurface(Handle context);

}  // namespace tarnel::imaging
