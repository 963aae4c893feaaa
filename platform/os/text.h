// Text routines that every layer needs. Letter case is ASCII's; other bytes are left alone.
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::os {

// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char ToLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr bool IsLetter(char c) { return ToUpper(c) != ToLower(c); }

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// `text` without the blanks, tabs and line ends around it.
std::string_view Trim(std::string_view text);

// The pieces between the separators, empty ones included. They point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

// The lines of `text` without their LF or CR LF. They point into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);

// `text` with a blank for every CR and LF.
std::string OneLine(std::string_view text);

// At most the first `maxBytes` bytes of `text`, never ending inside a UTF-8 character.
std::string_view Cut(std::string_view text, size_t maxBytes);

// The number that all of `text` spells, or nothing: no blanks, no "+", no "0x", no overflow.
template <std::integral Number>
std::optional<Number> ParseNumber(std::string_view text, int base = 10) {
  Number number{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number, base);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return number;
}

}  // namespace tarnel::os
