#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "assina/station_settings.hpp"

namespace cascata::rt {
class Runtime;
}

namespace cascata::assina {

// Whether "mmsstv.ini" can be opened for reading in the current directory.
bool settingsFilePresent(rt::Runtime& runtime);

// The whole of "mmsstv.ini", or nothing when it does not fit the settings buffer. A failure
// to read ends the program with the run-time report.
std::optional<SettingsBuffer> readSettingsFile(rt::Runtime& runtime);

// "mmsstv.inb": the settings exactly as they were read.
void writeBackup(rt::Runtime& runtime, std::span<const std::uint8_t> bytes);

// The new "mmsstv.ini", written to a temporary file in the same folder that takes the old
// file's place only once it is complete: a full disk or a crash leaves the old settings or the
// new ones, never part of them. A failure ends the program with the run-time report.
void writeSettingsFile(rt::Runtime& runtime, std::span<const std::uint8_t> bytes);

}  // namespace cascata::assina
