// Takes its input for steps that give the memory filter streams, lines and packed bitmaps, and ask
// for them in every form. Nothing may be left alive afterwards.
#include <algorithm>
#include <cstdlib>

#include "filters/fuzz/ramstor_steps.h"
#include "filters/testing/host.h"

namespace tarnel::test {
namespace {

// Bounds on the time that one input takes, not on what the filter accepts.
constexpr int kMaxSteps = 24;
constexpr intptr_t kMaxPixels = 1 << 16;
constexpr intptr_t kMaxHeight = 200;

// Gives zeros once it is used up.
struct Input {
  std::span<const uint8_t> rest;

  Bytes Take(size_t size) {
    const auto taken = rest.first(std::min(size, rest.size()));
    rest = rest.subspan(taken.size());
    return {taken.begin(), taken.end()};
  }
  uint8_t Byte() {
    const Bytes taken = Take(1);
    return taken.empty() ? 0 : taken.front();
  }
  uint16_t Number() {
    const uint8_t low = Byte();
    return low | Byte() << 8;
  }
  Bytes Data() { return Take(Number()); }
  intptr_t Form() { return 1 << Number() % 7; }
};

void SetFormat(const StorageObject& ram, Input& input) {
  const intptr_t width = input.Number();
  const intptr_t maxHeight = std::min(kMaxHeight, kMaxPixels / (width + 1));
  ram.Set(SFI_HEIGHT, input.Number() % (maxHeight + 1));
  ram.Set(SFI_BITS, input.Number() % 17);
  ram.Set(SFI_SAMPLES, input.Number() % 5);
  if (ram.Set(SFI_WIDTH, width).error) ram.Set(SFI_WIDTH, 1);
}

// An image may stand in any image's slot; every other handle only in its own.
void SetAgain(const StorageObject& ram, intptr_t from, intptr_t to) {
  constexpr intptr_t kImages = kFormRaw | kFormRunLength | kFormRotated | kFormExtra;
  ram.Set(SFI_IMAGEFORM, from);
  const intptr_t handle = ram.Get(SFI_IMAGEHANDLE).result;
  ram.Set(SFI_IMAGEFORM, from & kImages && to & kImages ? to : from);
  if (handle) ram.Set(SFI_IMAGEHANDLE, handle);
}

void Step(const StorageObject& ram, Input& input) {
  switch (input.Byte() % kStepCount) {
    case kStepFormat:
      SetFormat(ram, input);
      break;
    case kStepKey:
      ram.Set(SFI_COMPRESSION, 1 << input.Number() % 18);
      break;
    case kStepSet: {
      const StorageCode code = kPlainCodes[input.Number() % kPlainCodes.size()];
      ram.Set(code, input.Number());
      break;
    }
    case kStepSeek:
      ram.Send(SFM_SEEK, input.Number());
      break;
    case kStepWrite: {
      const StorageError flag = input.Number() % 2 ? SFS_END : SFE_NONE;
      ram.Write(input.Data(), flag);
      break;
    }
    case kStepRead: {
      Bytes block(input.Number());
      if (ram.Read(block).result > std::ssize(block)) std::abort();
      break;
    }
    case kStepGetForm:
      ram.Set(SFI_IMAGEFORM, input.Form());
      ram.Get(SFI_IMAGEHANDLE);
      break;
    case kStepSetPacked:
      SetCodes(ram,
               {{SFI_IMAGEFORM, kFormPackedBitmap}, {SFI_IMAGEHANDLE, GlobalBlock(input.Data())}});
      break;
    case kStepSetAgain: {
      const intptr_t from = input.Form();
      SetAgain(ram, from, input.Form());
      break;
    }
    default:
      // It fails only if a handle was freed before.
      if (ram.Send(SFM_DELETE).error) std::abort();
  }
}

void Run(Input input) {
  {
    const StorageObject ram(Ramstor());
    for (int step = 0; step < kMaxSteps && !input.rest.empty(); ++step) Step(ram, input);
  }
  if (imaging::LiveHandleCount() != 0) std::abort();
}

}  // namespace
}  // namespace tarnel::test

// The plug-in is loaded first, so that libFuzzer counts its coverage from the start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tarnel::test::Ramstor();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tarnel::test::Run({{data, size}});
  return 0;
}
