// What an image handle names. Private to the layer.
#pragma once

#include <span>
#include <vector>

#include "platform/imaging/storage_message.h"

namespace tarnel::imaging {

// The sizes are at most kMaxStorageSize.
struct ImageFormat {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bits = 1;
  uint32_t samples = 1;
  uint32_t key = SFK_NONE;
  uint32_t xResolution = 0;
  uint32_t yResolution = 0;

  size_t Depth() const { return size_t{bits} * samples; }
  size_t LineLength() const { return (width * Depth() + 7) / 8; }
  bool HasRuns() const { return key == SFK_RLELINES; }
};

struct Image : ImageFormat {
  std::vector<std::vector<uint8_t>> lines;  // None, or `height` of them.
  size_t stored = 0;

  StorageError Allocate();
  void GetPixels(size_t y, std::span<uint8_t> pixels) const;
  StorageError SetPixels(size_t y, std::span<const uint8_t> pixels);
};

// Pixel `x` of a line whose depth is 1, 2, 4 or 8.
inline uint8_t PixelAt(std::span<const uint8_t> line, size_t x, size_t depth) {
  const size_t bit = x * depth;
  return static_cast<uint8_t>(line[bit / 8] << bit % 8) >> (8 - depth);
}

// The image that `handle` names, if it has lines.
StorageError FindImage(intptr_t handle, Image*& image);

}  // namespace tarnel::imaging
