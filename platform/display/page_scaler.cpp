#include "platform/display/page_scaler.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace tarnel::display {
namespace {

// The weights of one screen pixel along one axis add up to this. Two axes and 8 bits of colour
// then just fit 32 bits.
constexpr int kWeightBits = 12;
constexpr uint32_t kFullWeight = 1U << kWeightBits;
constexpr uint32_t kWhite = 255;

// The image pixels that one screen pixel covers along an axis, and how much each counts.
struct Footprint {
  int first = 0;
  std::vector<uint32_t> weights;

  int End() const { return first + static_cast<int>(weights.size()); }
};

Footprint FootprintOf(int64_t position, int64_t sourceSize, int64_t scaledSize, Sampling sampling) {
  // In these units a screen pixel is `sourceSize` long, an image pixel `scaledSize`.
  const int64_t begin = position * sourceSize;
  if (sampling == Sampling::kNearest) {
    return {static_cast<int>((begin + sourceSize / 2) / scaledSize), {kFullWeight}};
  }
  Footprint footprint{static_cast<int>(begin / scaledSize), {}};
  uint32_t given = 0;
  for (int64_t pixel = footprint.first; given < kFullWeight; ++pixel) {
    const int64_t covered = std::min((pixel + 1) * scaledSize - begin, sourceSize);
    const auto due = static_cast<uint32_t>(covered * kFullWeight / sourceSize);
    footprint.weights.push_back(due - given);
    given = due;
  }
  return footprint;
}

// A scanned page is mostly white, so a bilevel row is summed by taking its few black pixels away
// from white. `sums` starts at a byte of the row.
void SubtractInk(const uchar* row, uint32_t weight, std::span<uint32_t> sums) {
  const uint32_t ink = weight * kWhite;
  for (size_t byte = 0; byte < sums.size() / 8; ++byte) {
    for (unsigned bits = row[byte]; bits != 0; bits &= bits - 1) {
      sums[byte * 8 + 7 - static_cast<size_t>(std::countr_zero(bits))] -= ink;
    }
  }
}

void AddSamples(const uchar* row, uint32_t weight, std::span<uint32_t> sums) {
  for (size_t i = 0; i < sums.size(); ++i) sums[i] += weight * row[i];
}

// The weighted sums of the image rows of `rows`, sample by sample from column `left`.
void SumRows(const QImage& page, const Footprint& rows, int left, std::span<uint32_t> sums) {
  const bool bilevel = page.depth() == 1;
  std::ranges::fill(sums, bilevel ? kFullWeight * kWhite : 0);
  int y = rows.first;
  for (const uint32_t weight : rows.weights) {
    const uchar* const row = page.constScanLine(y++) + left * page.depth() / 8;
    (bilevel ? SubtractInk : AddSamples)(row, weight, sums);
  }
}

}  // namespace

QImage ScalePage(const QImage& page, QSize scaled, const QRect& area, Sampling sampling) {
  const bool bilevel = page.depth() == 1;
  QImage result(area.size(), bilevel ? QImage::Format_Grayscale8 : page.format());
  if (result.isNull()) return result;
  const auto channels = static_cast<size_t>(result.depth() / 8);

  std::vector<Footprint> columns;
  for (int x = area.left(); x <= area.right(); ++x) {
    columns.push_back(FootprintOf(x, page.width(), scaled.width(), sampling));
  }
  const int granule = bilevel ? 8 : 1;  // pixels in a byte
  const int left = columns.front().first / granule * granule;
  const int right = (columns.back().End() + granule - 1) / granule * granule;
  std::vector<uint32_t> sums(static_cast<size_t>(right - left) * channels);

  for (int y = 0; y < area.height(); ++y) {
    SumRows(page, FootprintOf(area.top() + y, page.height(), scaled.height(), sampling), left,
            sums);
    uchar* out = result.scanLine(y);
    for (const Footprint& column : columns) {
      for (size_t channel = 0; channel < channels; ++channel) {
        size_t i = static_cast<size_t>(column.first - left) * channels + channel;
        uint32_t sum = kFullWeight * kFullWeight / 2;  // rounds
        for (const uint32_t weight : column.weights) {
          sum += weight * sums[i];
          i += channels;
        }
        *out++ = static_cast<uchar>(sum >> (2 * kWeightBits));
      }
    }
  }
  return result;
}

}  // namespace tarnel::display
