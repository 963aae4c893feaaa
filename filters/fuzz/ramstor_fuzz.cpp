// Takes its input for steps that give the memory filter streams, lines, bitmaps, packed bitmaps and
// palettes, and ask for them in every form. Nothing may be left alive afterwards.
#include <algorithm>
#include <cstdlib>

#include "filters/fuzz/ramstor_steps.h"
#include "filters/testing/host.h"

namespace tarnel::test {
namespace {

// Bounds on the time that one input takes, not on what the filter accepts.
constexpr int kMaxSteps = 24;
// SetFormat divides this by the width plus one, so from a width of 327 on the height falls below
// kMaxHeight. A width of 999 leaves at most 65 lines.
constexpr intptr_t kMaxPixels = 1 << 16;
constexpr intptr_t kMaxHeight = 200;

// Gives zeros once it is used up.
struct Input {
  std::span<const uint8_t> rest;

  // Gives fewer bytes than asked for when the input runs short, and never reads beyond it.
  Bytes Take(size_t size) {
    const auto taken = rest.first(std::min(size, rest.size()));
    rest = rest.subspan(taken.size());
    return {taken.begin(), taken.end()};
  }
  uint8_t Byte() {
    const Bytes taken = Take(1);
    return taken.empty() ? 0 : taken.front();
  }
  // The low byte is read in a statement of its own, because the operands of | may be evaluated in
  // either order. The bytes 0x34 and 0x12 give 0x1234.
  uint16_t Number() {
    const uint8_t low = Byte();
    return low | Byte() << 8;
  }
  // A count beyond what is left is cut to the rest: 500 with 20 bytes left gives 20.
  Bytes Data() { return Take(Number()); }
  // One bit out of the lowest seven, 1 to 64, since % binds tighter than the shift.
  intptr_t Form() { return 1 << Number() % 7; }
};

void SetFormat(const StorageObject& ram, Input& input) {
  const intptr_t width = input.Number();
  // Adding one avoids a division by zero for a width of 0, and still leaves one line for the
  // widest, 65535.
  const intptr_t maxHeight = std::min(kMaxHeight, kMaxPixels / (width + 1));
  ram.Set(SFI_HEIGHT, input.Number() % (maxHeight + 1));
  ram.Set(SFI_BITS, input.Number() % 17);
  ram.Set(SFI_SAMPLES, input.Number() % 5);
  // The height was bounded for this width. If the width is refused, 1 takes its place, so that the
  // height isn't paired with a larger width from an earlier step.
  if (ram.Set(SFI_WIDTH, width).error) ram.Set(SFI_WIDTH, 1);
}

// An image may stand in any image's slot; every other handle only in its own.
void SetAgain(const StorageObject& ram, intptr_t from, intptr_t to) {
  constexpr intptr_t kImages = kFormRaw | kFormRunLength | kFormRotated | kFormExtra;
  // The form decides which handle the next line asks for, so it must be set first.
  ram.Set(SFI_IMAGEFORM, from);
  const intptr_t handle = ram.Get(SFI_IMAGEHANDLE).result;
  // The second form is taken only if both are images. Otherwise the handle goes back under the
  // form that it came from.
  ram.Set(SFI_IMAGEFORM, from & kImages && to & kImages ? to : from);
  if (handle) ram.Set(SFI_IMAGEHANDLE, handle);
}

imaging::ColorTable ReversedGreys() {
  imaging::ColorTable colors = imaging::GreyRamp();
  std::ranges::reverse(colors);
  return colors;
}

// What the host holds of its own while the object lives: a palette, and two contexts to draw in.
struct HostHandles {
  // Runs after the members below are made, so both handles exist by then. They are destroyed in
  // reverse order, which deletes the context before the palette that was realized in it.
  HostHandles() { imaging::RealizePalette(device.get(), palette.get()); }

  imaging::Owned<imaging::DeleteObject> palette{imaging::CreatePalette(ReversedGreys())};
  imaging::Owned<imaging::DeleteDC> device{imaging::CreateCompatibleDC()};
  imaging::Owned<imaging::DeleteDC> memory{imaging::CreateCompatibleDC()};
};

void SetPalette(const StorageObject& ram, Input& input) {
  imaging::ColorTable table{};
  const Bytes colors = input.Data();
  // Less data than a table leaves the remaining entries zero, and more is cut off.
  std::copy_n(colors.begin(), std::min(colors.size(), sizeof table),
              reinterpret_cast<uint8_t*>(table.data()));
  ram.Set(SFI_PALETTE, AsParam(&table));
  ram.Get(SFI_PALETTE);
  ram.Send(SFM_GETINFO, SFI_PALETTE, AsParam(&table));
}

void SetPaletteHandle(const StorageObject& ram, const HostHandles& host, uint16_t which) {
  // The object is asked for its own palette whichever entry is chosen, so each such step covers
  // that request too. The last entry is a context, a live handle of the wrong kind.
  const std::array<intptr_t, 4> handles = {0, host.palette.get(), ram.Get(SFI_HPALETTE).result,
                                           host.memory.get()};
  ram.Set(SFI_HPALETTE, handles[which % handles.size()]);
}

void SetBitmap(const StorageObject& ram, Input& input) {
  constexpr std::array<uint16_t, 5> kDepths = {imaging::kMonochrome, 4, imaging::kIndexed,
                                               imaging::kTrueColor, 16};
  const uint16_t width = input.Number() % 64;
  const uint16_t height = input.Number() % 64;
  const uint16_t depth = kDepths[input.Number() % kDepths.size()];
  const Bytes rows = input.Data();
  ram.Set(SFI_IMAGEFORM, kFormBitmap);
  // Nothing here frees the bitmap once it is set, so it must be gone when the object is, or the
  // count in Run aborts.
  if (const intptr_t bitmap = imaging::CreateBitmap(width, height, depth, rows)) {
    ram.Set(SFI_IMAGEHANDLE, bitmap);
  }
}

void Step(const StorageObject& ram, const HostHandles& host, Input& input) {
  // The remainder makes every byte a valid step: 0x13 is 19, and 19 % 16 gives 3, a seek. It also
  // leaves kStepDelete as the one value that reaches the default case.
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
      // Drawn before the call, because the order in which arguments are evaluated is not fixed,
      // and the same input must give the same steps.
      const StorageError flag = input.Number() % 2 ? SFS_END : SFE_NONE;
      ram.Write(input.Data(), flag);
      break;
    }
    case kStepRead: {
      Bytes block(input.Number());
      // A larger result would claim more bytes than the block can hold. A block of no bytes is a
      // valid request.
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
      // Read in its own statement, as the first form must come from the first number.
      const intptr_t from = input.Form();
      SetAgain(ram, from, input.Form());
      break;
    }
    case kStepPalette:
      SetPalette(ram, input);
      break;
    case kStepPaletteCount: {
      const uint16_t count = input.Number();
      ram.Set(SFI_PALETTECOUNT, count);
      if (ram.Get(SFI_PALETTECOUNT).result != count) std::abort();
      break;
    }
    case kStepPaletteHandle:
      SetPaletteHandle(ram, host, input.Number());
      break;
    case kStepContext: {
      const std::array<intptr_t, 3> contexts = {0, host.device.get(), host.memory.get()};
      ram.Set(SFI_HDC, contexts[input.Number() % contexts.size()]);
      break;
    }
    case kStepSetBitmap:
      SetBitmap(ram, input);
      break;
    case kStepClone: {
      // The clone dies at the end of this case while its source goes on, so a handle that both of
      // them freed would show in a later step or at the end.
      const StorageObject clone(Ramstor());
      if (STORAGECLONE(clone.handle(), ram.handle()) != SFE_NONE) std::abort();
      clone.Set(SFI_IMAGEFORM, input.Form());
      clone.Get(SFI_IMAGEHANDLE);
      break;
    }
    default:
      // It fails only if a handle was freed before.
      if (ram.Send(SFM_DELETE).error) std::abort();
  }
}

void Run(Input input) {
  {
    // Declared before the object and so destroyed after it: the object never outlives the palette
    // and contexts that it was given.
    const HostHandles host;
    const StorageObject ram(Ramstor());
    for (int step = 0; step < kMaxSteps && !input.rest.empty(); ++step) Step(ram, host, input);
  }
  // Counted outside the inner scope, when the object and the host's handles are gone. Any handle
  // still alive was leaked by a step.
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
