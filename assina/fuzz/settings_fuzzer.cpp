// Any bytes as "mmsstv.ini", their line ends given as they came, as LF alone, as a mix of
// CR LF and LF, or as CR alone: reading and editing stay inside the buffers, and an edited file
// differs from the one read only in the values edited: at most nine single bytes (the options
// and "WID="), none of them a line end, and the "MVID=" value, which becomes the folder and
// "assinat.mmv" up to its own line end.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "assina/settings_edit.hpp"
#include "assina/station_settings.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kSingleByteEdits = 9;
constexpr std::string_view kIdKey = "MVID=";
constexpr std::string_view kIdSound = "assinat.mmv";

// Taken here, not from the editor, so that the check does not share the editor's mistakes.
bool isLineEnd(std::uint8_t byte) { return byte == '\r' || byte == '\n'; }

// Every CR LF of the input given the line end the mode asks for.
Bytes withLineEnds(std::span<const std::uint8_t> input, std::uint8_t mode) {
  Bytes out;
  int line = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] != '\r' || i + 1 >= input.size() || input[i + 1] != '\n' || mode % 4 == 0) {
      out.push_back(input[i]);
      continue;
    }
    ++i;
    bool lf = mode % 4 == 1 || (mode % 4 == 2 && line++ % 2 == 1);
    if (lf) {
      out.push_back('\n');
    } else if (mode % 4 == 3) {
      out.push_back('\r');
    } else {
      out.push_back('\r');
      out.push_back('\n');
    }
  }
  return out;
}

// Whether the result is the original with the ID value at v replaced by newValue and at most
// nine single bytes changed elsewhere, none of them a line end.
bool editedOnlyTheValues(const Bytes& original, const Bytes& result, std::size_t v, const Bytes& newValue) {
  if (v < kIdKey.size() || v + newValue.size() > result.size()) return false;
  if (std::string_view(reinterpret_cast<const char*>(original.data()) + v - kIdKey.size(), kIdKey.size()) != kIdKey)
    return false;
  if (!std::equal(newValue.begin(), newValue.end(), result.begin() + static_cast<std::ptrdiff_t>(v))) return false;
  std::size_t oldEnd = v;
  while (oldEnd < original.size() && !isLineEnd(original[oldEnd])) ++oldEnd;
  const std::size_t newEnd = v + newValue.size();
  if (result.size() - newEnd != original.size() - oldEnd) return false;
  std::size_t changed = 0;
  auto differs = [&](std::uint8_t before, std::uint8_t after) {
    return before != after && (++changed > kSingleByteEdits || isLineEnd(before) || isLineEnd(after));
  };
  for (std::size_t i = 0; i < v; ++i)
    if (differs(original[i], result[i])) return false;
  for (std::size_t i = 0; oldEnd + i < original.size(); ++i)
    if (differs(original[oldEnd + i], result[newEnd + i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cascata::assina;
  if (size == 0) return 0;
  const Bytes bytes = withLineEnds(std::span(data + 1, size - 1), data[0]);
  auto reading = readStationSettings(bytes);
  auto* settings = std::get_if<StationSettings>(&reading);
  if (!settings) return 0;
  if (settings->outputLevel < kLowestOutputLevel || settings->callSign.empty() ||
      settings->mmsstvFolder.size() > kFolderLimit || settings->mmsstvFolder.back() != '\\')
    std::abort();
  for (char c : settings->callSign)
    if (isLineEnd(static_cast<std::uint8_t>(c))) std::abort();
  auto edited = editedSettings(bytes, *settings);
  auto* result = std::get_if<SettingsBuffer>(&edited);
  if (!result) return 0;
  if (result->size() > kSettingsCapacityBytes) std::abort();
  // Everything up to the "[Defi" header line's end is left as it was.
  for (std::size_t i = 0; i <= settings->definePosition && i < bytes.size(); ++i)
    if ((*result)[i] != bytes[i]) std::abort();
  // Some place of the new ID value must account for every difference.
  const std::string newText = settings->mmsstvFolder + std::string(kIdSound);
  const Bytes newValue(newText.begin(), newText.end());
  for (std::size_t v = settings->definePosition; v + newValue.size() <= result->size(); ++v)
    if (editedOnlyTheValues(bytes, *result, v, newValue)) return 0;
  std::abort();
}
