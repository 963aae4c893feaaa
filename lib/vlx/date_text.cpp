#include "lib/vlx/date_text.h"

#include <algorithm>

#include "lib/vlx/scanner.h"
#include "platform/os/text.h"

namespace tarnel {
namespace {

constexpr size_t kMaxSlots = 5;

// A unit of a picture, and where its digits lie in the stored value.
struct Unit {
  char letter;
  PictureKind kind;
  size_t position;
  size_t width;

  std::string_view In(std::string_view stored) const {
    return stored.substr(std::min(position, stored.size()), width);
  }

  // Fewer digits than the width replace the last ones.
  void Store(std::string_view digits, std::string& stored) const {
    stored.replace(position + width - digits.size(), digits.size(), digits);
  }

  bool TakesDigits(size_t count) const {
    return count == 2 || (letter == 'y' ? count == 4 : count < 2);
  }
};

constexpr Unit kYear{'y', PictureKind::kDate, 0, 4};
constexpr Unit kMonth{'M', PictureKind::kDate, 4, 2};
constexpr Unit kDay{'d', PictureKind::kDate, 6, 2};
constexpr Unit kHour{'h', PictureKind::kTime, 0, 2};
constexpr Unit kMinute{'m', PictureKind::kTime, 2, 2};
constexpr Unit kSecond{'s', PictureKind::kTime, 4, 2};

// Null for a separator.
const Unit* FindUnit(char letter) {
  for (const Unit* unit : {&kYear, &kMonth, &kDay, &kHour, &kMinute, &kSecond}) {
    if (unit->letter == letter) return unit;
  }
  return nullptr;
}

// Applies an AM or PM that follows the time; false when the hour cannot have one.
bool ApplyHalfOfDay(Scanner& scanner, std::string& stored) {
  constexpr int kNoon = 12;
  scanner.SkipBlanks();
  const bool pm = scanner.Take('p') || scanner.Take('P');
  if (!pm && !scanner.Take('a') && !scanner.Take('A')) return true;

  int hour = os::ParseNumber<int>(kHour.In(stored)).value_or(0);
  if (hour > kNoon) return false;
  if (!pm && hour == kNoon) hour = 0;
  if (pm && hour > 0 && hour < kNoon) hour += kNoon;
  kHour.Store(os::Format("%02d", hour), stored);
  return true;
}

}  // namespace

std::optional<std::vector<PictureSlot>> VlxParseDatePicture(std::string_view picture,
                                                            PictureKind kind) {
  std::vector<PictureSlot> slots;
  for (Scanner scanner(picture); !scanner.rest().empty();) {
    const char letter = scanner.rest().front();
    size_t count = 1;
    if (const Unit* unit = FindUnit(letter)) {
      count = scanner.TakeRun({&letter, 1}).size();
      const bool repeated = std::any_of(slots.begin(), slots.end(),
                                        [&](PictureSlot slot) { return slot.unit == letter; });
      if (repeated || unit->kind != kind || !unit->TakesDigits(count)) return std::nullopt;
    } else {
      scanner.Take(letter);
      if (slots.empty() || !FindUnit(slots.back().unit)) return std::nullopt;
    }
    slots.push_back({letter, count});
  }
  if (slots.size() > kMaxSlots) return std::nullopt;
  return slots;
}

std::optional<std::string> VlxFormatDateTime(std::string_view stored, std::string_view picture,
                                             PictureKind kind) {
  const auto slots = VlxParseDatePicture(picture, kind);
  if (!slots) return std::nullopt;

  std::string text;
  for (const PictureSlot& slot : *slots) {
    const Unit* unit = FindUnit(slot.unit);
    if (!unit) {
      text += slot.unit;
      continue;
    }
    std::string_view digits = unit->In(stored);
    if (slot.count == 1 && digits.starts_with('0')) digits.remove_prefix(1);
    if (slot.count == 2 && digits.size() > 2) digits.remove_prefix(2);
    text += digits;
  }
  return text;
}

DateTextResult VlxParseDateTime(std::string_view text, std::string_view picture, PictureKind kind,
                                std::string& stored) {
  const auto slots = VlxParseDatePicture(picture, kind);
  if (!slots) return DateTextResult::kBadPicture;

  std::string value = kind == PictureKind::kDate ? "19000000" : "000000";
  Scanner scanner(text);
  bool afterUnit = false;
  for (const PictureSlot& slot : *slots) {
    const Unit* unit = FindUnit(slot.unit);
    if (unit) {
      // Nothing tells where the first of two adjacent units ends.
      if (afterUnit) return DateTextResult::kBadPicture;
      const std::string_view digits = scanner.TakeDigits();
      if (!unit->TakesDigits(digits.size())) return DateTextResult::kMismatch;
      unit->Store(digits, value);
    } else if (!scanner.Take(slot.unit)) {
      return DateTextResult::kMismatch;
    }
    afterUnit = unit != nullptr;
  }

  const bool valid = kind == PictureKind::kDate ? kMonth.In(value) != "00" && kDay.In(value) != "00"
                                                : ApplyHalfOfDay(scanner, value);
  if (!valid) return DateTextResult::kMismatch;
  stored = value;
  return DateTextResult::kParsed;
}

}  // namespace tarnel
