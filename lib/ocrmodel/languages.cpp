#include "lib/ocrmodel/languages.h"

#include <algorithm>

namespace tarnel {
namespace {

constexpr NumberedName kLanguages[] = {
    {1, "BRAZILIAN"},
    {2, "CATALAN"},
    {3, "DANISH"},
    {4, "DUTCH"},
    {5, "ENGLISH - UNITED KINGDOM"},
    {6, "ENGLISH - UNITED STATES"},
    {7, "FINNISH"},
    {8, "FRENCH"},
    {9, "GERMAN"},
    {10, "ITALIAN"},
    {11, "NORWEGIAN"},
    {12, "PAN EUROPEAN"},
    {13, "PORTUGUESE"},
    {14, "SPANISH"},
    {15, "SWEDISH"},
    {16, "BULGARIAN"},
    {17, "RUSSIAN"},
    {18, "SERBIAN"},
};

// Number 12, Latin America, is not offered.
constexpr NumberedName kCountries[] = {
    {1, "ARABIA"},       {2, "AUSTRALIA"},       {3, "BELGIUM"},        {4, "BRAZIL"},
    {5, "CANADA"},       {6, "DENMARK"},         {7, "FINLAND"},        {8, "FRANCE"},
    {9, "GERMANY"},      {10, "ISRAEL"},         {11, "ITALY"},         {13, "NETHERLANDS"},
    {14, "NORWAY"},      {15, "PORTUGAL"},       {16, "SPAIN"},         {17, "SWEDEN"},
    {18, "SWITZERLAND"}, {19, "UNITED KINGDOM"}, {20, "UNITED STATES"}, {21, "BULGARIA"},
    {22, "RUSSIA"},
};

int32_t NumberIn(std::span<const NumberedName> table, std::string_view name) {
  const auto found = std::ranges::find(table, name, &NumberedName::name);
  return found == table.end() ? 0 : found->number;
}

std::string NameIn(std::span<const NumberedName> table, int32_t number) {
  const auto found = std::ranges::find(table, number, &NumberedName::number);
  return found == table.end() ? std::string() : std::string(found->name);
}

}  // namespace

std::span<const NumberedName> Languages() { return kLanguages; }
std::span<const NumberedName> Countries() { return kCountries; }

int32_t LanguageNumber(std::string_view name) { return NumberIn(kLanguages, name); }
int32_t CountryNumber(std::string_view name) { return NumberIn(kCountries, name); }

std::string LanguageName(int32_t number) { return NameIn(kLanguages, number); }
std::string CountryName(int32_t number) { return NameIn(kCountries, number); }

}  // namespace tarnel
