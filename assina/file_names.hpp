#pragma once
#include <string_view>

namespace cascata::assina {

// assina works in MMSSTV's folder, the current directory.
constexpr std::string_view kSettingsFileName = "mmsstv.ini";
constexpr std::string_view kBackupFileName = "mmsstv.inb";
constexpr std::string_view kIdSoundStem = "assinat";
constexpr std::string_view kIdSoundFileName = "assinat.mmv";

}  // namespace cascata::assina
