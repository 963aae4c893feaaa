// What every storage filter is made of: its two exports, its instance, and the common answers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "platform/imaging/storage_message.h"
#include "platform/os/try.h"

extern "C" {

StorageProc STORAGEPROC;

// Called before the filter is unloaded. Returns 1.
int WEP(int exitType);
}

namespace tarnel::filters {

inline constexpr uint16_t kDefaultQuality = 75;

inline constexpr size_t kMaxDescription = 255;

// The most that SFI_DATASIZE answers.
inline constexpr uint32_t kMaxDataSize = 0x7FFFFFFF;

// The codes that the manager keeps for an instance.
class ManagerCodes {
 public:
  explicit ManagerCodes(void* instance) : instance_(instance) {}

  // A value that is negative, or needs more than 32 bits, reads as the largest there is.
  uint32_t Get(StorageCode code) const {
    return static_cast<uint32_t>(std::min<uintptr_t>(Send(SFM_GETINFO, code, 0), UINT32_MAX));
  }
  void Set(StorageCode code, intptr_t value) const { Send(SFM_SETINFO, code, value); }

  // Sets or clears `bits`.
  void Switch(StorageCode code, uint32_t bits, bool on) const {
    Send(on ? SFM_SETBITS : SFM_CLEARBITS, code, bits);
  }

 private:
  intptr_t Send(StorageClass messageClass, StorageCode code, intptr_t param) const {
    return DEFSTORAGEPROC(instance_, StorageMessage(messageClass, code), param, nullptr);
  }

  void* instance_;
};

struct Message {
  void* instance;
  uint32_t message;
  intptr_t param;
  int16_t word;  // The error word as it came in: a buffer length or a block flag.

  uint16_t Class() const { return HighWord(message); }
  uint16_t Low() const { return LowWord(message); }

  // The caller's buffer of a read or a write.
  std::span<uint8_t> Data() const { return {reinterpret_cast<uint8_t*>(param), Low()}; }

  StorageReply PassOn() const { return CallStorageProc(DEFSTORAGEPROC, instance, message, param); }
};

// Copies `text` to the caller's buffer, cut to fit with SFE_TRUNCATED. The result is its length.
StorageReply CopyText(std::string_view text, const Message& get);

// Takes the caller's text, of which kMaxDescription bytes are kept.
StorageError TakeDescription(const Message& set, std::string& description);

// These two copy a whole table. The result is its size.
StorageReply CopyTable(std::span<const std::byte> table, const Message& get);
StorageReply TakeTable(const Message& set, std::span<std::byte> table);

// What a filter tells of itself through SFI_DESC150 to SFI_DESC156.
struct Traits {
  intptr_t desc150, desc151, desc152, desc153;
  std::string_view extension;
  intptr_t desc155, desc156;
};

// The answer to a get, or a set, of a code that the filter has no case of its own for.
StorageReply GetCommonInfo(const Traits& traits, const Message& get);
StorageReply SetCommonInfo(const Message& set);

// The manager's instance memory. It comes zero-filled, which is the state without an Instance.
template <typename Instance>
class InstanceMemory {
 public:
  static InstanceMemory& At(void* memory) { return *static_cast<InstanceMemory*>(memory); }

  // Null unless the instance has begun.
  Instance* Find() { return begun_ ? std::launder(Place()) : nullptr; }

  Instance& FindOrBegin() {
    if (!begun_) std::construct_at(Place(), Instance{ManagerCodes(this)});
    begun_ = true;
    return *Find();
  }

  void End() {
    std::destroy_at(Find());
    begun_ = false;
  }

 private:
  Instance* Place() { return reinterpret_cast<Instance*>(storage_.data()); }

  alignas(Instance) std::array<std::byte, sizeof(Instance)> storage_;
  bool begun_;
};

// The instance that an SFM_CLONE copies from, or null.
template <typename Instance>
const Instance* CloneSource(const Message& clone) {
  if (!clone.param) return nullptr;
  return InstanceMemory<Instance>::At(reinterpret_cast<void*>(clone.param)).Find();
}

// The whole of a STORAGEPROC but for `answer`. The instance lives from its first message to its
// SFM_TERM; `answer` never meets a transfer without a buffer.
template <typename Instance, size_t kInstanceSize>
intptr_t Serve(StorageReply (&answer)(Instance&, const Message&), void* instance, uint32_t message,
               intptr_t param, int16_t* error) noexcept {
  static_assert(sizeof(InstanceMemory<Instance>) <= kInstanceSize);
  const Message call{instance, message, param, error ? *error : int16_t{0}};
  const bool isTransfer = call.Class() == SFM_READ || call.Class() == SFM_WRITE;
  StorageReply reply;
  if (call.Class() == SFM_INSTANCESIZE) {
    reply = kInstanceSize;
  } else if (!instance || (isTransfer && !param && call.Low() != 0)) {
    reply = SFE_NULLPOINTER;
  } else {
    auto& memory = InstanceMemory<Instance>::At(instance);
    try {
      reply = answer(memory.FindOrBegin(), call);
    } catch (const std::bad_alloc&) {  // An image can be as large as 4 GB.
      reply = SFE_NOMEMORY;
    }
    if (call.Class() == SFM_TERM) memory.End();
  }
  if (error) *error = reply.error;
  return reply.result;
}

}  // namespace tarnel::filters
