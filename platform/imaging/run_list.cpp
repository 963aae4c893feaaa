#include "platform/imaging/run_list.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tarnel {
namespace {

constexpr size_t kWord = sizeof(uint16_t);
constexpr size_t kClosingWords = 3;

// The first position from `x` on whose pixel is not `pixel`, or `width`.
size_t RunEnd(std::span<const uint8_t> line, size_t x, size_t width, bool pixel) {
  const uint8_t same = pixel ? 0xFF : 0x00;
  for (; x < width; x += 8 - x % 8) {
    const auto different = static_cast<uint8_t>((line[x / 8] ^ same) << x % 8);
    if (different) return std::min<size_t>(x + std::countl_zero(different), width);
  }
  return width;
}

void SetPixels(std::span<uint8_t> line, size_t begin, size_t end) {
  while (begin < end) {
    const size_t count = std::min(8 - begin % 8, end - begin);
    line[begin / 8] |= static_cast<uint8_t>(0xFF00 >> count) >> begin % 8;
    begin += count;
  }
}

}  // namespace

StorageError GrxMakeRunList(std::span<const uint16_t> ends, uint16_t width,
                            std::vector<uint8_t>& list) {
  std::vector<uint16_t> words(1 + ends.size() + kClosingWords, width);
  const size_t size = words.size() * kWord;
  if (size > kMaxStorageSize) return SFE_BADRUNS;
  words.front() = static_cast<uint16_t>(size);
  std::ranges::copy(ends, words.begin() + 1);
  list.resize(size);
  std::memcpy(list.data(), words.data(), size);
  return SFE_NONE;
}

StorageError GRXRAWTORLE(std::span<const uint8_t> line, uint16_t width,
                         std::vector<uint8_t>& list) {
  if (line.size() * 8 < width) return SFE_BADLINELEN;
  std::vector<uint16_t> ends;
  for (size_t x = 0; x < width;) {
    x = RunEnd(line, x, width, ends.size() % 2 != 0);
    ends.push_back(static_cast<uint16_t>(x));
  }
  return GrxMakeRunList(ends, width, list);
}

void GrxRleToRaw(std::span<const uint8_t> list, uint16_t width, std::span<uint8_t> line) {
  std::ranges::fill(line, 0);
  const size_t limit = std::min<size_t>(width, line.size() * 8);
  size_t x = 0;
  bool pixel = false;
  for (size_t at = kWord; at + kWord <= list.size(); at += kWord, pixel = !pixel) {
    uint16_t word = 0;
    std::memcpy(&word, &list[at], kWord);
    const size_t end = std::clamp<size_t>(word, x, limit);
    if (pixel) SetPixels(line, x, end);
    x = end;
  }
}

}  // namespace tarnel
