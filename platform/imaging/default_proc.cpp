// DEFSTORAGEPROC, and the codes that it keeps for each instance.
#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

#include "platform/imaging/storage_message.h"

namespace tarnel {
namespace {

// The place of a code in this list is the index of its value in Codes, so a code added here gets a
// value without further changes.
constexpr std::array kManagerCodes = {SFI_STATE,  SFI_DOSERROR,     SFI_WIDTH,        SFI_HEIGHT,
                                      SFI_INFO12, SFI_ROWSPERSTRIP, SFI_BYTESPERLINE, SFI_XRES,
                                      SFI_YRES,   SFI_XPOS,         SFI_YPOS,         SFI_SAMPLES,
                                      SFI_BITS,   SFI_COMPRESSION,  SFI_OPTIONS,      SFI_HANDLE};

class Codes {
 public:
  // One sample of one bit is the starting format; the other values start at 0.
  Codes() { *Find(SFI_SAMPLES) = *Find(SFI_BITS) = 1; }

  // Null for a code that is not the manager's.
  intptr_t* Find(uint16_t code) {
    const auto* found = std::find(kManagerCodes.begin(), kManagerCodes.end(), code);
    return found == kManagerCodes.end() ? nullptr : &values_[found - kManagerCodes.begin()];
  }

  // A clone stays an object of its own, and is not open because its source is.
  void CloneFrom(Codes source) {
    *source.Find(SFI_HANDLE) = *Find(SFI_HANDLE);
    intptr_t& state = *source.Find(SFI_STATE);
    // Takes the read-only bit from the source and the remaining bits from this object: a closed
    // clone of an open, read-only source ends up closed and read-only.
    state = (state & kStateReadOnly) | (*Find(SFI_STATE) & ~intptr_t{kStateReadOnly});
    *this = source;
  }

 private:
  std::array<intptr_t, kManagerCodes.size()> values_{};
};

StorageReply Answer(void* instance, uint32_t message, intptr_t param) {
  static std::unordered_map<const void*, Codes> instances;
  if (!instance) return SFE_NULLPOINTER;

  // Creates the entry on the first message of whatever kind, which is why SFM_INIT has nothing
  // left to do.
  Codes& codes = instances[instance];
  intptr_t* const value = codes.Find(LowWord(message));
  switch (HighWord(message)) {
    case SFM_INIT:
      return {};
    case SFM_TERM:
      // An object created later at the same address then starts with fresh values.
      instances.erase(instance);
      return {};
    case SFM_CLONE: {
      // Uses find, so that an unknown source is refused and not added with default values.
      const auto source = instances.find(reinterpret_cast<const void*>(param));
      if (source == instances.end()) return SFE_NULLPOINTER;
      codes.CloneFrom(source->second);
      return {};
    }
    case SFM_GETINFO:
      if (value) return *value;
      break;
    case SFM_SETINFO:
      if (value) return std::exchange(*value, param);
      break;
    case SFM_CLEARBITS:
      // Like setting, changing bits returns the value from before: with 6 stored, clearing 2
      // returns 6 and keeps 4.
      if (value) return std::exchange(*value, *value & ~param);
      break;
    case SFM_SETBITS:
      if (value) return std::exchange(*value, *value | param);
      break;
  }
  // Reached by unknown messages, and by known ones whose code is not in kManagerCodes.
  return SFE_NOTSUPPORTED;
}

}  // namespace
}  // namespace tarnel

intptr_t DEFSTORAGEPROC(void* instance, uint32_t message, intptr_t param, int16_t* error) {
  const tarnel::StorageReply reply = tarnel::Answer(instance, message, param);
  if (error) *error = reply.error;
  return reply.result;
}
