/*
 * Holds the steps that the screens and the command line share: taking the settings, painting the
 * call sign and writing the files. takeSettings fills an IdWork in memory, and writeIdFiles later
 * writes from it.
 */
#include "assina/id_work.hpp"

#include <variant>

#include "assina/id_sound.hpp"
#include "assina/settings_edit.hpp"
#include "assina/settings_files.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/graphics/screen.hpp"

namespace cascata::assina {

std::optional<SettingsProblem> takeSettings(rt::Runtime& runtime, IdWork& work) {
  // Locked before the read, so that no other run of assina can change the file between this read
  // and the write.
  lockSettingsFile(runtime, work.settingsLock);
  auto bytes = readSettingsFile(runtime);
  if (!bytes) return SettingsProblem{SettingsProblem::Kind::FileTooLarge, {}};
  work.settingsBytes = std::move(*bytes);
  auto reading = readStationSettings(work.settingsBytes);
  if (auto* problem = std::get_if<SettingsProblem>(&reading)) return *problem;
  work.settings = std::get<StationSettings>(std::move(reading));
  // The edit is made on a copy; settingsBytes stays as read for the backup.
  auto edited = editedSettings(work.settingsBytes, work.settings);
  if (auto* problem = std::get_if<SettingsProblem>(&edited)) return *problem;
  work.editedBytes = std::get<SettingsBuffer>(std::move(edited));
  return std::nullopt;
}

IdPicture idPictureOf(rt::Runtime& runtime, std::string_view callSign) {
  gfx::Screen screen;
  gfx::Graphics graphics(screen, runtime);
  graphics.open();
  // Drawing and reading share fixed screen places: row 1, column 1 of the picture is the pixel at
  // x = 341, y = 324.
  drawBoldCallSign(graphics, callSign);
  return readIdPicture(graphics);
}

void writeIdFiles(rt::Runtime& runtime, const IdWork& work, const IdPicture& picture, const SineTable& sineTable) {
  writeIdSoundFile(runtime, picture, work.settings.outputLevel, sineTable);
  // The backup goes before the new settings, so a failure in the last write still leaves the old
  // ones in it.
  writeBackup(runtime, work.settingsBytes);
  writeSettingsFile(runtime, work.editedBytes);
}

}  // namespace cascata::assina
