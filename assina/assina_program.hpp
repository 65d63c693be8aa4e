#pragma once

namespace cascata {
struct Pc;
}

namespace cascata::assina {

// The statuses of an end on an error screen, where nothing was written: no "mmsstv.ini" in the
// folder; or one that lacks what the ID needs, or MMSSTV still running and holding it.
inline constexpr int kSettingsMissingStatus = 2;
inline constexpr int kSettingsUnusableStatus = 1;

// The whole program on one PC: title and first prompt, the settings and their checks, the
// values and second prompt, then "assinat.mmv", "mmsstv.inb" and the new "mmsstv.ini", in
// that order. Ends through the run-time (exit status 0, kSettingsMissingStatus or
// kSettingsUnusableStatus after an error screen, 254 without graphics, or the I/O error number
// of a failure it does not handle).
void runAssina(Pc& pc);

}  // namespace cascata::assina
