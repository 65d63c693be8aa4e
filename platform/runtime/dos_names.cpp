#include "platform/runtime/dos_names.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/runtime/ignoring_case.hpp"

namespace cascata::rt {

namespace {

constexpr std::string_view kRefusedSigns = "\"*+,:;<=>?[]|";
constexpr std::uint8_t kDelete = 0x7F;
// Code page 850's superscript one, two and three.
constexpr std::array<char, 3> kSuperscriptDigits = {'\xFB', '\xFD', '\xFC'};

bool refusedCharacter(char c) {
  const auto byte = static_cast<std::uint8_t>(c);
  return byte < 0x20 || byte == kDelete || kRefusedSigns.find(c) != std::string_view::npos;
}

bool isDeviceName(std::string_view stem) {
  // DOS saw a name in blank-filled fields, so "CON  " is CON; Windows drops the blanks too.
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL"})
    if (sameIgnoringCase(stem, device)) return true;
  if (stem.size() != 4) return false;
  const std::string_view port = stem.substr(0, 3);
  if (!sameIgnoringCase(port, "COM") && !sameIgnoringCase(port, "LPT")) return false;
  const char number = stem[3];
  return (number >= '1' && number <= '9') || std::ranges::find(kSuperscriptDigits, number) != kSuperscriptDigits.end();
}

bool refusedPart(std::string_view part) {
  if (std::ranges::any_of(part, refusedCharacter)) return true;
  if (part.starts_with('.')) return true;
  return isDeviceName(part.substr(0, part.find('.')));
}

}  // namespace

bool dosRefusesName(std::string_view name, Slashes slashes) {
  const auto isSlash = [](char c) { return c == '/' || c == '\\'; };
  if (slashes == Slashes::Refused) return std::ranges::any_of(name, isSlash) || refusedPart(name);
  for (std::size_t start = 0;;) {
    const std::size_t end = std::find_if(name.begin() + start, name.end(), isSlash) - name.begin();
    const std::string_view part = name.substr(start, end - start);
    const bool lastPart = end == name.size();
    const bool folderStep = !lastPart && (part == "." || part == "..");
    // An empty part before a slash is the root of an absolute path, or a doubled slash, one to the host.
    if (!folderStep && (lastPart || !part.empty()) && refusedPart(part)) return true;
    if (lastPart) return false;
    start = end + 1;
  }
}

}  // namespace cascata::rt
