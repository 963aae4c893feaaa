/*
 * Answers the information messages that storage filters share, reading or writing the caller's
 * memory at the bare address in a message's param. The copying functions refuse a null address
 * before they touch anything. A code without a case in the filter goes to GetCommonInfo or
 * SetCommonInfo, which answer from its Traits, refuse with SFE_READONLY, or pass the message on to
 * the manager.
 */
#include "filters/common/filter.h"

#include "filters/common/far_memory.h"

int WEP(int /*exitType*/) { return 1; }

namespace tarnel::filters {

StorageReply CopyText(std::string_view text, const Message& get) {
  if (!get.param) return SFE_NULLPOINTER;
  if (get.word <= 0) return SFE_TRUNCATED;
  char* buffer = reinterpret_cast<char*>(get.param);
  // The buffer length counts the NUL, so one byte is held back: ten characters into a buffer of 10
  // give nine, the NUL and SFE_TRUNCATED.
  const size_t length = text.copy(buffer, get.word - 1);
  buffer[length] = '\0';
  return {static_cast<intptr_t>(length), length < text.size() ? SFE_TRUNCATED : SFE_NONE};
}

StorageError TakeDescription(const Message& set, std::string& description) {
  if (!set.param) return SFE_NULLPOINTER;
  // FarStrNCpy adds no NUL when it fills all 255 bytes; the zeroed 256th byte then ends the
  // string.
  std::array<char, kMaxDescription + 1> text{};
  description = FarStrNCpy(text.data(), reinterpret_cast<const char*>(set.param), kMaxDescription);
  return SFE_NONE;
}

StorageReply CopyTable(std::span<const std::byte> table, const Message& get) {
  if (!get.param) return SFE_NULLPOINTER;
  FarMemCpy(reinterpret_cast<void*>(get.param), table.data(), table.size());
  return std::ssize(table);
}

StorageReply TakeTable(const Message& set, std::span<std::byte> table) {
  if (!set.param) return SFE_NULLPOINTER;
  FarMemCpy(table.data(), reinterpret_cast<const void*>(set.param), table.size());
  return std::ssize(table);
}

StorageReply GetCommonInfo(const Traits& traits, const Message& get) {
  switch (get.Low()) {
    case SFI_DESC150:
      return traits.desc150;
    case SFI_DESC151:
      return traits.desc151;
    case SFI_DESC152:
      return traits.desc152;
    case SFI_DESC153:
      return traits.desc153;
    case SFI_EXTENSION:
      return CopyText(traits.extension, get);
    case SFI_DESC155:
      return traits.desc155;
    case SFI_DESC156:
      return traits.desc156;
    default:
      return get.PassOn();
  }
}

StorageReply SetCommonInfo(const Message& set) {
  const uint16_t code = set.Low();
  const bool isReadOnly = code == SFI_FILENAMELEN || code == SFI_DATASIZE || code == SFI_POSHIGH ||
                          code == SFI_POSLOW || (code >= SFI_DESC150 && code <= SFI_DESC156);
  return isReadOnly ? SFE_READONLY : set.PassOn();
}

}  // namespace tarnel::filters
