#pragma once
#include <cstdint>
#include <span>
#include <variant>

#include "assina/settings_problem.hpp"
#include "assina/station_settings.hpp"

namespace cascata::assina {

// MMSSTV's settings as assina leaves them: the display and transmit options set for the ID
// sound (the first byte of each value replaced, the rest of its line kept) and the "MVID="
// value replaced by MMSSTV's folder and "assinat.mmv". Every other byte stays as it was.
// A key that cannot be found or edited, or a result that would not fit the settings buffer,
// is refused: the caller then writes nothing.
std::variant<SettingsBuffer, SettingsProblem> editedSettings(std::span<const std::uint8_t> bytes,
                                                             const StationSettings& settings);

}  // namespace cascata::assina
