// The memory filter: its message procedure and its information codes.
#include <utility>

#include "filters/ramstor/ram_instance.h"
#include "platform/os/bytes.h"

namespace tarnel::filters {
namespace {

// Answers the messages of a storage filter that keeps one image in memory. STORAGEPROC hands each
// message through Serve to Answer, which picks by class and leaves transfers to the Ram functions,
// while codes are read and set here on the RamInstance. `lasting` and the table of codes outlive
// Init; the other fields start anew. Setting a key or a form also selects what later transfers
// work on, so the order in which a host sets them matters.
constexpr size_t kInstanceSize = 1424;
constexpr Traits kTraits = {0, 0, 14, 512, "", 0, 0x4410};

// A key without a name, whose streams the filter holds but the image library cannot decode.
constexpr uint32_t kKey64 = 64;

void SetDefaultCodes(const RamInstance& ram) {
  ram.codes.Set(SFI_COMPRESSION, SFK_NONE);
  ram.codes.Set(SFI_OPTIONS, SFO_MSBFIRST | SFO_CCITTMSBFIRST);
}

// `lasting` is taken by value, since SFM_INIT passes the instance's own, which the assignment
// overwrites. The freeing comes first, while the slots still name what is held.
void Init(RamInstance& ram, RamInstance::Lasting lasting) {
  RamFreeAll(ram);
  ram = {ram.codes, std::move(lasting)};
  SetDefaultCodes(ram);
}

StorageReply Clone(RamInstance& ram, const Message& clone) {
  const auto* source = CloneSource<RamInstance>(clone);
  if (!source) return SFE_NULLPOINTER;
  Init(ram, source->lasting);
  const StorageReply passed = clone.PassOn();

  // A manager may have copied the codes of the source's image, which the clone doesn't hold.
  SetDefaultCodes(ram);
  // Init has reset the format, so it is published over any sizes that the manager copied from the
  // source.
  RamPublishFormat(ram);
  return passed;
}

StorageReply RamGetInfo(RamInstance& ram, const Message& get) {
  switch (get.Low()) {
    case SFI_DATASIZE:
      return ram.bytesStored;
    case SFI_POSHIGH:
      return 0;
    case SFI_POSLOW:
      return ram.line;
    case SFI_COMPRESSION:
      return ram.key;
    case SFI_DESCRIPTION:
      return CopyText(ram.lasting.name, get);
    case SFI_PALETTECOUNT:
      return ram.lasting.paletteCount;
    case SFI_HPALETTE:
      return ram.paletteHandle;
    case SFI_PALETTE:
      return CopyTable(os::BytesOf(ram.palette), get);
    case SFI_AUXIMAGE:
      return ram.Slot(kFormExtra);
    case SFI_QUALITY:
      return ram.quality;
    case SFI_BOTTOMUP:
      return ram.bottomUp;
    case SFI_IMAGEFORM:
      // Answers what the host last set. SetKey changes `current` alone, so the two can differ.
      return ram.selector;
    case SFI_IMAGEHANDLE:
      return RamGetImage(ram);
    case SFI_HELDFORMS:
      return RamHeldForms(ram);
    case SFI_HDC:
      return ram.lasting.deviceContext;
    default:
      return GetCommonInfo(kTraits, get);
  }
}

StorageReply SetSize(RamInstance& ram, uint16_t RamFormat::*field, const Message& set) {
  // As an unsigned number a negative size is huge, so the one comparison refuses it too.
  if (static_cast<uintptr_t>(set.param) > kMaxStorageSize) return SFE_BADVALUE;
  // The change is made to a copy, so a size that RamSetPitch refuses is not left in ram.format.
  // Height has no part in the length of a line and goes in directly.
  RamFormat format = ram.format;
  format.*field = static_cast<uint16_t>(set.param);
  if (field == &RamFormat::height) {
    ram.format = format;
  } else {
    TARNEL_TRY(RamSetPitch(ram, format));
  }
  return set.PassOn();
}

StorageReply SetKey(RamInstance& ram, const Message& set) {
  const auto key = static_cast<uint32_t>(set.param);
  // Also puts the form that goes with the key into ram.current. An error here leaves the old key
  // in force.
  TARNEL_TRY(GRXCONVERTZBFTOZMG(key, ram.current));
  ram.key = key;
  // The options describe the data that is held, so a key brings its own only while there is
  // neither a stream nor lines.
  if (!(RamHeldForms(ram) & (kFormBuffer | kLineForms))) {
    if (key & kCcittKeys) ram.codes.Set(SFI_OPTIONS, 0);
    if (key == kKey64) ram.codes.Set(SFI_OPTIONS, SFO_BLACKISZERO | SFO_MSBFIRST);
    if (key == SFK_JPEG) ram.codes.Set(SFI_OPTIONS, SFO_CCITTMSBFIRST);
  }
  return set.PassOn();
}

StorageError SetPaletteHandle(RamInstance& ram, imaging::Handle palette) {
  // The colours are read before the old palette is freed, so an unusable handle leaves the old one
  // in place.
  if (palette) TARNEL_TRY(GRXPALMAPTORGBQ(palette, ram.palette));
  // Without this, setting the same handle again would free it and then store it.
  if (palette == ram.paletteHandle) return SFE_NONE;
  RamFreePalette(ram);
  ram.paletteHandle = palette;
  return SFE_NONE;
}

StorageReply SetPalette(RamInstance& ram, const Message& set) {
  const StorageReply taken = TakeTable(set, os::WritableBytesOf(ram.palette));
  TARNEL_TRY(taken.error);
  return {taken.result, RamCreatePalette(ram)};
}

StorageReply RamSetInfo(RamInstance& ram, const Message& set) {
  const auto value = static_cast<uint32_t>(set.param);
  switch (set.Low()) {
    case SFI_WIDTH:
      return SetSize(ram, &RamFormat::width, set);
    case SFI_HEIGHT:
      return SetSize(ram, &RamFormat::height, set);
    case SFI_SAMPLES:
      return SetSize(ram, &RamFormat::samples, set);
    case SFI_BITS:
      return SetSize(ram, &RamFormat::bits, set);
    case SFI_RESUNIT:
      return SFE_READONLY;
    case SFI_COMPRESSION:
      return SetKey(ram, set);
    case SFI_DESCRIPTION:
      return TakeDescription(set, ram.lasting.name);
    case SFI_HPALETTE:
      return SetPaletteHandle(ram, set.param);
    case SFI_PALETTE:
      return SetPalette(ram, set);
    case SFI_IMAGEFORM:
      // Stored before RamSelectSlot judges it, so even a refused selector is what SFI_IMAGEFORM
      // answers from then on.
      ram.selector = value;
      return RamSelectSlot(ram, value);
    case SFI_IMAGEHANDLE:
      return RamSetImage(ram, set.param);
    case SFI_PALETTECOUNT:
      ram.lasting.paletteCount = LowWord(value);
      return {};
    case SFI_AUXIMAGE:
      // Fills the extra slot and leaves the selection alone, unlike SFI_IMAGEFORM followed by
      // SFI_IMAGEHANDLE.
      ram.Slot(kFormExtra) = set.param;
      return {};
    case SFI_QUALITY:
      ram.quality = LowWord(value);
      return {};
    case SFI_BOTTOMUP:
      ram.bottomUp = LowWord(value);
      return {};
    case SFI_KEEPFLAGS:
      ram.keepFlags = value;
      return {};
    case SFI_HDC:
      ram.lasting.deviceContext = set.param;
      return {};
    default:
      return SetCommonInfo(set);
  }
}

StorageReply Answer(RamInstance& ram, const Message& message) {
  switch (message.Class()) {
    case SFM_INIT:
      Init(ram, ram.lasting);
      return message.PassOn();
    case SFM_CLONE:
      return Clone(ram, message);
    case SFM_TERM:
      RamFreeAll(ram);
      return message.PassOn();
    case SFM_GETINFO:
      return RamGetInfo(ram, message);
    case SFM_SETINFO:
      return RamSetInfo(ram, message);
    case SFM_OPENREAD:
    // What is held stays through both, whereas opening for writing frees it, as deleting does.
    case SFM_CLOSE:
      return {};
    case SFM_OPENWRITE:
    case SFM_DELETE:
      return RamFreeAll(ram);
    case SFM_SEEK:
      return RamSeek(ram, message.Low(), message.param);
    case SFM_READ:
      return RamRead(ram, message.Data());
    case SFM_WRITE:
      return RamWrite(ram, message.Data(), message.word == SFS_END);
    default:
      return message.PassOn();
  }
}

}  // namespace
}  // namespace tarnel::filters

intptr_t STORAGEPROC(void* instance, uint32_t message, intptr_t param, int16_t* error) {
  using namespace tarnel::filters;
  return Serve<RamInstance, kInstanceSize>(Answer, instance, message, param, error);
}
