#include "platform/release/password.h"

#include <crypt.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/os/text.h"

namespace tarnel::release {
namespace {

// crypt(3)'s digits, each worth its place here.
constexpr std::string_view kCryptDigits =
    "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// yescrypt and scrypt count their memory in blocks of 128 bytes: 2^23 of them are 1 GiB, what
// crypt_gensalt makes at its highest cost.
constexpr int kMostBlocksLog2 = 23;

constexpr uint64_t kMostShaCryptRounds = 10'000'000;
constexpr uint64_t kMostBcryptCost = 14;
constexpr uint64_t kMostSha1CryptRounds = 5'000'000;
constexpr uint64_t kMostSunMd5Rounds = 2'000'000;

// Takes the field up to the next "$" off `text`, with the "$". None without a "$".
std::optional<std::string_view> TakeField(std::string_view& text) {
  const size_t end = text.find('$');
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view field = text.substr(0, end);
  text.remove_prefix(end + 1);
  return field;
}

// A number of decimal digits alone, at most `most`.
bool IsNumberAtMost(std::optional<std::string_view> digits, uint64_t most) {
  if (!digits || digits->empty()) return false;
  uint64_t value = 0;
  for (const char digit : *digits) {
    if (!os::IsDigit(digit)) return false;
    value = value * 10 + static_cast<uint64_t>(digit - '0');
    if (value > most) return false;
  }
  return true;
}

std::optional<uint64_t> DigitValue(char digit) {
  const size_t value = kCryptDigits.find(digit);
  return value == std::string_view::npos ? std::nullopt : std::optional<uint64_t>(value);
}

// Takes a number of yescrypt's parameters off `text`: its first digit tells how many follow, each
// of which adds six bits; the smallest value that can be written is `least`.
std::optional<uint64_t> TakeParameter(std::string_view& text, uint64_t least) {
  if (text.empty()) return std::nullopt;
  std::optional<uint64_t> digit = DigitValue(text.front());
  text.remove_prefix(1);
  if (!digit) return std::nullopt;

  uint64_t value = least;
  uint64_t start = 0;
  uint64_t end = 47;
  int bits = 0;
  int more = 0;
  while (*digit > end) {
    value += (end + 1 - start) << bits;
    start = end + 1;
    end = start + (62 - end) / 2;
    bits += 6;
    ++more;
  }
  value += (*digit - start) << bits;
  for (; more > 0; --more) {
    if (text.empty() || !(digit = DigitValue(text.front()))) return std::nullopt;
    text.remove_prefix(1);
    bits -= 6;
    value += *digit << bits;
  }
  return value;
}

// scrypt's fixed-width numbers: five digits, the lowest first.
std::optional<uint64_t> TakeFixedParameter(std::string_view& text) {
  constexpr size_t kDigits = 5;
  if (text.size() < kDigits) return std::nullopt;
  uint64_t value = 0;
  for (size_t place = 0; place < kDigits; ++place) {
    const std::optional<uint64_t> digit = DigitValue(text[place]);
    if (!digit) return std::nullopt;
    value |= *digit << (6 * place);
  }
  text.remove_prefix(kDigits);
  return value;
}

// Whether 2^nLog2 blocks, each taken `times` times, stay within the bound.
bool AreBlocksWithin(uint64_t nLog2, std::initializer_list<uint64_t> times) {
  if (nLog2 > kMostBlocksLog2) return false;
  uint64_t blocks = uint64_t{1} << nLog2;
  for (const uint64_t factor : times) {
    if (__builtin_mul_overflow(blocks, factor, &blocks)) return false;
  }
  return blocks <= uint64_t{1} << kMostBlocksLog2;
}

// Each takes the hash behind its method's prefix.

bool IsShaCryptWithin(std::string_view rest) {
  constexpr std::string_view kRounds = "rounds=";
  if (!rest.starts_with(kRounds)) return true;  // 5000 rounds.
  rest.remove_prefix(kRounds.size());
  return IsNumberAtMost(TakeField(rest), kMostShaCryptRounds);
}

bool IsBcryptWithin(std::string_view rest) {
  const std::optional<std::string_view> cost = TakeField(rest);
  return cost && cost->size() == 2 && IsNumberAtMost(cost, kMostBcryptCost);
}

bool IsYescryptWithin(std::string_view rest) {
  const std::optional<std::string_view> field = TakeField(rest);
  if (!field) return false;
  std::string_view text = *field;
  const std::optional<uint64_t> flavor = TakeParameter(text, 0);
  const std::optional<uint64_t> nLog2 = TakeParameter(text, 1);
  const std::optional<uint64_t> r = TakeParameter(text, 1);
  if (!flavor || !nLog2 || !r) return false;

  // Which of the optional parameters follow.
  enum : uint64_t { kP = 1, kT = 2, kG = 4, kKnown = kP | kT | kG };
  std::optional<uint64_t> p = 1;
  std::optional<uint64_t> t = 0;
  if (!text.empty()) {
    const std::optional<uint64_t> have = TakeParameter(text, 1);
    if (!have || (*have & ~uint64_t{kKnown}) != 0) return false;  // A ROM, or more than is known.
    if ((*have & kP) != 0) p = TakeParameter(text, 2);
    if ((*have & kT) != 0) t = TakeParameter(text, 1);
    if ((*have & kG) != 0) return false;  // Upgrades, which crypt(3) never makes.
  }
  return p && t && text.empty() && AreBlocksWithin(*nLog2, {*r, *p, *t + 1});
}

bool IsScryptWithin(std::string_view rest) {
  if (rest.empty()) return false;
  const std::optional<uint64_t> nLog2 = DigitValue(rest.front());
  rest.remove_prefix(1);
  const std::optional<uint64_t> r = TakeFixedParameter(rest);
  const std::optional<uint64_t> p = TakeFixedParameter(rest);
  return nLog2 && r && p && AreBlocksWithin(*nLog2, {*r, *p});
}

bool IsSha1CryptWithin(std::string_view rest) {
  return IsNumberAtMost(TakeField(rest), kMostSha1CryptRounds);
}

bool IsSunMd5Within(std::string_view rest) {
  constexpr std::string_view kRounds = ",rounds=";
  if (!rest.starts_with(kRounds)) return true;  // Its basic rounds alone.
  rest.remove_prefix(kRounds.size());
  return IsNumberAtMost(TakeField(rest), kMostSunMd5Rounds);
}

constexpr struct {
  std::string_view prefix;
  bool (*isWithin)(std::string_view rest);
} kMethodsWithACost[] = {
    {"$5$", IsShaCryptWithin},     {"$6$", IsShaCryptWithin},  {"$2a$", IsBcryptWithin},
    {"$2b$", IsBcryptWithin},      {"$2x$", IsBcryptWithin},   {"$2y$", IsBcryptWithin},
    {"$y$", IsYescryptWithin},     {"$gy$", IsYescryptWithin}, {"$7$", IsScryptWithin},
    {"$sha1$", IsSha1CryptWithin}, {"$md5", IsSunMd5Within},
};

}  // namespace

bool HashIsUsable(std::string_view hash) {
  for (const auto& [prefix, isWithin] : kMethodsWithACost) {
    if (hash.starts_with(prefix)) return isWithin(hash.substr(prefix.size()));
  }
  return true;
}

bool PasswordMatches(const std::string& password, const std::string& hash) {
  const auto scratch = std::make_unique<crypt_data>();
  const char* result = crypt_rn(password.c_str(), hash.c_str(), scratch.get(), sizeof *scratch);
  if (result == nullptr || std::string_view(result).size() != hash.size()) return false;
  int difference = 0;
  for (size_t i = 0; i < hash.size(); ++i) difference |= result[i] ^ hash[i];
  return difference == 0;
}

}  // namespace tarnel::release
