#pragma once
#include <optional>
#include <string_view>

#include "assina/id_picture.hpp"
#include "assina/id_tables.hpp"
#include "assina/settings_problem.hpp"
#include "assina/station_settings.hpp"
#include "platform/runtime/edit_lock.hpp"

namespace cascata::rt {
class Runtime;
}

namespace cascata::assina {

// What a run has taken from MMSSTV's settings in the current directory and will write back.
struct IdWork {
  SettingsBuffer settingsBytes;  // as read: the backup's bytes
  StationSettings settings;
  SettingsBuffer editedBytes;  // the new "mmsstv.ini"
  rt::EditLock settingsLock;   // from the read for good to the end of the run
};

// Locks, reads, checks and edits the settings in memory; nothing is written yet. Gives why
// they cannot be used, if they cannot.
std::optional<SettingsProblem> takeSettings(rt::Runtime& runtime, IdWork& work);

// The call sign as the ID sound paints it, drawn and read back on a screen of its own that
// nobody sees, where the screens draw it on theirs.
IdPicture idPictureOf(rt::Runtime& runtime, std::string_view callSign);

// The work step, in its order: "assinat.mmv", the backup "mmsstv.inb", the new "mmsstv.ini";
// after checkFilesReplaceable, so that a file that cannot be replaced stops the run before
// anything is written.
void writeIdFiles(rt::Runtime& runtime, const IdWork& work, const IdPicture& picture, const SineTable& sineTable);

}  // namespace cascata::assina
