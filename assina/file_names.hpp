#pragma once
#include <string_view>

namespace cascata::assina {

// assina works in MMSSTV's folder, the current directory.
constexpr std::string_view kSettingsFileName = "mmsstv.ini";
constexpr std::string_view kBackupFileName = "mmsstv.inb";
// The new settings are written here first and then put in the place of kSettingsFileName.
constexpr std::string_view kSettingsTempFileName = "mmsstv.ini.new";
constexpr std::string_view kIdSoundStem = "assinat";
constexpr std::string_view kIdSoundFileName = "assinat.mmv";

}  // namespace cascata::assina
