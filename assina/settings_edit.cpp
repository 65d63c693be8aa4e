#include "assina/settings_edit.hpp"

#include <array>
#include <string>

#include "assina/file_names.hpp"
#include "assina/settings_search.hpp"

namespace cascata::assina {

namespace {

// One option set by replacing the first byte of its value, which follows the pattern.
struct OptionEdit {
  KeyPattern pattern;
  char value;
};

// Each is searched from just after the "[Defi" header line.
constexpr std::array<OptionEdit, 8> kOptionEdits{{
    {"TType=", '2'},
    {"TGain=", '2'},
    {"TResp=", '0'},
    {"TStgv=", '0'},
    {"TWidt?=", '1'},
    {"FTAGC=", '1'},
    {"TPr????ty=", '1'},
    {"Wat??SW=", '1'},
}};
// Searched from the last option's find.
constexpr OptionEdit kWaterfallIdEdit{"WID=", '2'};
// Searched from just after the "WID=" find.
constexpr KeyPattern kIdFileKey = "MVID=";

using Problem = SettingsProblem;

// Replaces the first byte of the value at the first find from start; gives the find. A value
// that is empty (its first byte the line end, or the end of the file) is refused rather than
// overwritten, which would join two lines.
std::variant<std::size_t, Problem> setOption(SettingsBuffer& bytes, std::size_t start, const OptionEdit& edit) {
  auto find = findPattern(bytes, start, edit.pattern);
  if (!find) return Problem{Problem::Kind::MissingKey, std::string(edit.pattern)};
  std::size_t valueStart = *find + edit.pattern.size();
  if (valueStart >= bytes.size() || isLineEnd(bytes[valueStart]))
    return Problem{Problem::Kind::EmptyValue, std::string(edit.pattern)};
  bytes[valueStart] = static_cast<std::uint8_t>(edit.value);
  return *find;
}

}  // namespace

std::variant<SettingsBuffer, SettingsProblem> editedSettings(std::span<const std::uint8_t> original,
                                                             const StationSettings& settings) {
  SettingsBuffer bytes(original.begin(), original.end());

  std::size_t lastOptionFind = 0;
  for (const OptionEdit& edit : kOptionEdits) {
    auto result = setOption(bytes, settings.definePosition + 1, edit);
    if (auto* problem = std::get_if<Problem>(&result)) return *problem;
    lastOptionFind = std::get<std::size_t>(result);
  }
  auto waterfallId = setOption(bytes, lastOptionFind, kWaterfallIdEdit);
  if (auto* problem = std::get_if<Problem>(&waterfallId)) return *problem;

  auto idKey = findPattern(bytes, std::get<std::size_t>(waterfallId) + 1, kIdFileKey);
  if (!idKey) return Problem{Problem::Kind::MissingKey, std::string(kIdFileKey)};
  // The length replaced is that of the value at this key, the one being edited. It need not be
  // the length at the first "MVID=" after the section header, which a key such as "OldMVID="
  // before "WID=" can hold: counted there, the replacement would cut into the lines after this
  // value or leave part of it behind. The option edits never touch a line end, so this is the
  // value as it was read.
  std::size_t valueStart = *idKey + kIdFileKey.size();
  std::size_t oldValueEnd = valueEnd(bytes, valueStart);
  std::string newValue = settings.mmsstvFolder + std::string(kIdSoundFileName);
  if (bytes.size() - (oldValueEnd - valueStart) + newValue.size() > kSettingsCapacityBytes)
    return Problem{Problem::Kind::FileTooLarge, {}};

  SettingsBuffer result;
  result.reserve(bytes.size() - (oldValueEnd - valueStart) + newValue.size());
  result.insert(result.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(valueStart));
  result.insert(result.end(), newValue.begin(), newValue.end());
  result.insert(result.end(), bytes.begin() + static_cast<std::ptrdiff_t>(oldValueEnd), bytes.end());
  return result;
}

}  // namespace cascata::assina
