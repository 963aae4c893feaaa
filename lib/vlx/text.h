// Small text helpers: bounded copy, user id, version text, identifiers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// Copies at most `n` bytes and fills up with zeros to position `n`, so `destination` holds n + 1
// bytes. Assigning to an os::FixedText<n> does the same.
char* VlxStrCopy(char* destination, std::string_view source, size_t n);

// At most `maxLength` bytes of the workstation's user id, or nothing when VOREDORO is not set.
std::optional<std::string> VlxGetUserId(size_t maxLength);

enum class VersionForm { kShort, kLong };

// The text of a file version: `high` holds the major and minor number, `low` the third and fourth.
std::string VlxFormatVersion(uint32_t high, uint32_t low, VersionForm form);

// Replaces everything but ASCII letters, digits and "_" by "_".
void VlxMakeIdentifier(std::string& text);

}  // namespace tarnel
