#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "assina/settings_problem.hpp"

namespace cascata::assina {

// The bytes of "mmsstv.ini", held in a buffer of this many bytes at most, which also bounds the
// file after the edits.
using SettingsBuffer = std::vector<std::uint8_t>;
constexpr std::size_t kSettingsCapacityBytes = 25001;

constexpr std::uint16_t kLowestOutputLevel = 200;
constexpr std::size_t kLevelTextLimit = 32;
constexpr std::size_t kCallSignLimit = 255;
constexpr std::size_t kFolderLimit = 200;  // with its final backslash

// What assina takes from MMSSTV's settings.
struct StationSettings {
  std::size_t definePosition = 0;  // first byte of the line after the "[Defi" header
  std::uint16_t outputLevel = 0;   // MMSSTV's digital output level: the ID sound's amplitude
  std::string callSign;
  std::string mmsstvFolder;  // with a final backslash
};

// The level on the 0..16 scale MMSSTV's setup shows.
int levelOnScale(std::uint16_t outputLevel);

// Runs the searches in their order and checks each value; the first problem met is the answer.
// The "MVID=" key is looked for too, so that a file the edits cannot finish is refused before
// anything is asked or written.
std::variant<StationSettings, SettingsProblem> readStationSettings(std::span<const std::uint8_t> bytes);

}  // namespace cascata::assina
