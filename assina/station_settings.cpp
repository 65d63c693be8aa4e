/*
 * Turns the raw settings bytes into the level, call sign and folder, or into the first problem
 * met. readStationSettings walks the bytes with findPattern, cuts each value at its line end and
 * hands it to a small parser. The position after the "[Defi" header is the base of the later
 * searches, and the call sign is looked for only after the level's value, so the order of the
 * steps decides both what is found and which problem is reported.
 */
#include "assina/station_settings.hpp"

#include <charconv>
#include <string_view>

#include "assina/settings_search.hpp"
#include "platform/runtime/rounding.hpp"

namespace cascata::assina {

namespace {

constexpr KeyPattern kDefineSection = "[Defi";
constexpr std::size_t kDefineHeaderChars = 8;  // "[Define]"
constexpr KeyPattern kLevelKey = "TXG??N=";
constexpr KeyPattern kCallKey = "Call=";
constexpr KeyPattern kDirectorySection = "[Dir";
constexpr std::size_t kFolderKeySearchOffset = 5;
constexpr KeyPattern kFolderKey = "ory=";
constexpr std::string_view kHistoryFolderMark = "\\His";
constexpr KeyPattern kIdFileKey = "MVID=";

std::string_view textOf(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end) {
  return {reinterpret_cast<const char*>(bytes.data()) + begin, end - begin};
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Blanks around the number and one leading plus are accepted, so " +16384 " gives 16384. A minus
// sign, an inner blank or trailing letters give nothing, because from_chars must consume the whole
// text.
std::optional<std::uint32_t> wholeNumber(std::string_view text) {
  text = trimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The folder is the value up to, not including, the "\His" of its history folder, plus a
// backslash. The mark must lie inside the value: a later line's bytes never join the folder.
std::optional<std::string> mmsstvFolder(std::span<const std::uint8_t> bytes, std::size_t valueStart) {
  std::string_view value = textOf(bytes, valueStart, valueEnd(bytes, valueStart));
  // Searching from 1 keeps the folder from being empty: a value that begins with the mark does not
  // count. "C:\Ham\History" has its mark at 6 and gives "C:\Ham\".
  std::size_t mark = value.find(kHistoryFolderMark, 1);
  if (mark == std::string_view::npos) return std::nullopt;
  return std::string(value.substr(0, mark)) + '\\';
}

// The header is taken to be "[Define]" and its line end: two bytes after the eight characters,
// as MMSSTV writes it, or one when the line ends in a lone LF or CR.
std::size_t lineAfterDefineHeader(std::span<const std::uint8_t> bytes, std::size_t header) {
  std::size_t end = header + kDefineHeaderChars;
  // A header at the very end gives a position past the bytes, from which findPattern finds
  // nothing.
  if (end >= bytes.size()) return end + 2;
  // For a header at 0, CR LF at 8 and 9 gives 10, while a lone LF at 8 gives 9.
  bool crLf = bytes[end] == kCarriageReturn && end + 1 < bytes.size() && bytes[end + 1] == kLineFeed;
  bool loneLineEnd = isLineEnd(bytes[end]) && !crLf;
  return end + (loneLineEnd ? 1 : 2);
}

SettingsProblem missing(KeyPattern pattern) { return {SettingsProblem::Kind::MissingKey, std::string(pattern)}; }

}  // namespace

// One step of the scale is 2048, so a level of 16384 shows as 8.
int levelOnScale(std::uint16_t outputLevel) { return static_cast<int>(rt::roundHalfEven(outputLevel / 2048.0)); }

std::variant<StationSettings, SettingsProblem> readStationSettings(std::span<const std::uint8_t> bytes) {
  using Kind = SettingsProblem::Kind;
  if (bytes.size() > kSettingsCapacityBytes) return SettingsProblem{Kind::FileTooLarge, {}};
  StationSettings settings;

  auto section = findPattern(bytes, 0, kDefineSection);
  if (!section) return missing(kDefineSection);
  settings.definePosition = lineAfterDefineHeader(bytes, *section);

  auto levelKey = findPattern(bytes, settings.definePosition, kLevelKey);
  if (!levelKey) return missing(kLevelKey);
  // The two '?' count in the pattern's size, so this lands just after the '='.
  std::size_t levelStart = *levelKey + kLevelKey.size();
  std::size_t levelEnd = valueEnd(bytes, levelStart);
  // Only the first 32 characters are parsed, but levelEnd stays at the end of the whole value for
  // the next search.
  std::string_view levelText = textOf(bytes, levelStart, levelEnd).substr(0, kLevelTextLimit);
  auto level = wholeNumber(levelText);
  // The check against 0xFFFF must come before the cast below, which would turn 65536 into 0.
  if (!level || *level > 0xFFFF) return SettingsProblem{Kind::LevelUnreadable, {}};
  if (*level < kLowestOutputLevel) return SettingsProblem{Kind::LevelTooLow, {}};
  settings.outputLevel = static_cast<std::uint16_t>(*level);

  auto callKey = findPattern(bytes, levelEnd, kCallKey);
  if (!callKey) return missing(kCallKey);
  std::size_t callStart = *callKey + kCallKey.size();
  // The call sign is taken as it stands, without trimming, so blanks count towards its length.
  std::string_view callSign = textOf(bytes, callStart, valueEnd(bytes, callStart));
  if (callSign.empty()) return SettingsProblem{Kind::EmptyCallSign, {}};
  if (callSign.size() > kCallSignLimit) return SettingsProblem{Kind::ValueTooLong, std::string(kCallKey)};
  settings.callSign = callSign;

  // This search starts again from the "[Defi" position, so the section may stand before or after
  // the level and the call sign.
  auto directory = findPattern(bytes, settings.definePosition, kDirectorySection);
  if (!directory) return missing(kDirectorySection);
  auto folderKey = findPattern(bytes, *directory + kFolderKeySearchOffset, kFolderKey);
  if (!folderKey) return missing(kFolderKey);
  auto folder = mmsstvFolder(bytes, *folderKey + kFolderKey.size());
  if (!folder) return SettingsProblem{Kind::FolderUnknown, std::string(kFolderKey)};
  // The size includes the added backslash: 199 characters before the mark just fit.
  if (folder->size() > kFolderLimit) return SettingsProblem{Kind::ValueTooLong, std::string(kFolderKey)};
  settings.mmsstvFolder = std::move(*folder);

  // Only the key's presence is checked; its value is not read here.
  if (!findPattern(bytes, settings.definePosition, kIdFileKey)) return missing(kIdFileKey);
  return settings;
}

}  // namespace cascata::assina
