// Any bytes as "mmsstv.ini": reading and editing stay inside the buffers and never give a
// result larger than the settings buffer or one that lost the bytes before the edits.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>
#include <vector>

#include "assina/settings_edit.hpp"
#include "assina/station_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cascata::assina;
  std::span<const std::uint8_t> bytes(data, size);
  auto reading = readStationSettings(bytes);
  auto* settings = std::get_if<StationSettings>(&reading);
  if (!settings) return 0;
  if (settings->outputLevel < kLowestOutputLevel || settings->callSign.empty() ||
      settings->mmsstvFolder.size() > kFolderLimit || settings->mmsstvFolder.back() != '\\')
    std::abort();
  auto edited = editedSettings(bytes, *settings);
  auto* result = std::get_if<SettingsBuffer>(&edited);
  if (!result) return 0;
  if (result->size() > kSettingsCapacityBytes) std::abort();
  // Everything up to the "[Defi" header line's end is left as it was.
  for (std::size_t i = 0; i <= settings->definePosition && i < size; ++i)
    if ((*result)[i] != bytes[i]) std::abort();
  return 0;
}
