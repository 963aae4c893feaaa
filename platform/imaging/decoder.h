// Decodes coded strips, through libtiff. Private to the layer.
#pragma once

#include <vector>

#include "platform/imaging/image_record.h"

namespace tarnel::imaging {

struct CodedImage {
  uint32_t key = SFK_NONE;
  uint32_t options = 0;
  uint32_t rowsPerStrip = 0;  // Counts only when there are several strips.
  std::vector<std::vector<uint8_t>> strips;
};

// Whether Decode knows the key.
bool CanDecode(uint32_t key);

// Gives `image`, whose format is set, the pixels as they were coded: none is inverted. Data that is
// damaged, or ends before the last line, gives SFE_BADDATA.
StorageError Decode(const CodedImage& coded, Image& image);

}  // namespace tarnel::imaging
