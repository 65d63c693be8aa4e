#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "assina/station_settings.hpp"

namespace cascata::rt {
class EditLock;
class Runtime;
}

namespace cascata::assina {

// Whether "mmsstv.ini" can be opened for reading in the current directory.
bool settingsFilePresent(rt::Runtime& runtime);

// Takes the lock on "mmsstv.ini" for the rest of the run, before it is read for good. Another
// run of assina holding it, or a lock that cannot be taken, ends the program with one line.
void lockSettingsFile(rt::Runtime& runtime, rt::EditLock& lock);

// Ends the program with the run-time report, before anything is written, when one of the files
// the work step writes could not be replaced (a read-only "mmsstv.ini", as DOS refuses it).
void checkFilesReplaceable(rt::Runtime& runtime);

// The whole of "mmsstv.ini", or nothing when it does not fit the settings buffer. A failure
// to read ends the program with the run-time report.
std::optional<SettingsBuffer> readSettingsFile(rt::Runtime& runtime);

// "mmsstv.inb": the settings exactly as they were read. Like every file the run-time creates,
// it takes the old one's place only once it is whole: a full disk or a crash leaves the old
// backup or the new one, never part of one.
void writeBackup(rt::Runtime& runtime, std::span<const std::uint8_t> bytes);

// The new "mmsstv.ini", in the same way; written only after the backup is in place. A failure
// ends the program with the run-time report.
void writeSettingsFile(rt::Runtime& runtime, std::span<const std::uint8_t> bytes);

}  // namespace cascata::assina
