#include "assina/assina_program.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "assina/id_picture.hpp"
#include "assina/id_sound.hpp"
#include "assina/mmsstv_running.hpp"
#include "assina/screens.hpp"
#include "assina/settings_edit.hpp"
#include "assina/settings_files.hpp"
#include "assina/station_settings.hpp"
#include "platform/graphics_start.hpp"
#include "platform/pc.hpp"
#include "platform/runtime/edit_lock.hpp"

namespace cascata::assina {

namespace {

// What one run has found out, step by step.
struct AssinaRun {
  explicit AssinaRun(Pc& pcOfRun) : pc(pcOfRun) {}
  Pc& pc;
  SineTable sineTable{};
  SettingsBuffer settingsBytes;
  StationSettings settings;
  SettingsBuffer editedBytes;
  rt::EditLock settingsLock;  // from the read for good to the end of the run
};

// One key press. An extended key is taken whole (its 0 and its scan code), so that it cannot
// also answer the next prompt.
std::uint8_t readKeyPress(con::Console& console) {
  std::uint8_t key = console.readKey();
  if (key == 0) console.readKey();
  return key;
}

bool leaves(con::Console& console) { return readKeyPress(console) == con::keys::kEsc; }

// Reads, checks and edits the settings in memory; nothing is written yet. Gives why they
// cannot be used, if they cannot.
std::optional<SettingsProblem> takeSettings(AssinaRun& run) {
  lockSettingsFile(run.pc.runtime, run.settingsLock);
  auto bytes = readSettingsFile(run.pc.runtime);
  if (!bytes) return SettingsProblem{SettingsProblem::Kind::FileTooLarge, {}};
  run.settingsBytes = std::move(*bytes);
  auto reading = readStationSettings(run.settingsBytes);
  if (auto* problem = std::get_if<SettingsProblem>(&reading)) return *problem;
  run.settings = std::get<StationSettings>(std::move(reading));
  auto edited = editedSettings(run.settingsBytes, run.settings);
  if (auto* problem = std::get_if<SettingsProblem>(&edited)) return *problem;
  run.editedBytes = std::get<SettingsBuffer>(std::move(edited));
  return std::nullopt;
}

void writeFiles(AssinaRun& run) {
  checkFilesReplaceable(run.pc.runtime);
  showWorking(run.pc.graphics);
  writeIdSoundFile(run.pc.runtime, readIdPicture(run.pc.graphics), run.settings.outputLevel, run.sineTable);
  writeBackup(run.pc.runtime, run.settingsBytes);
  writeSettingsFile(run.pc.runtime, run.editedBytes);
}

// The exit status: a script can tell an error screen from a run that did its work or that the
// operator left.
int runScreens(AssinaRun& run) {
  Pc& pc = run.pc;
  drawTitleScreen(pc.graphics);
  run.sineTable = makeSineTable();
  if (leaves(pc.console)) return 0;

  if (!settingsFilePresent(pc.runtime)) {
    showSettingsMissing(pc.graphics);
    readKeyPress(pc.console);
    return kSettingsMissingStatus;
  }
  showCreatingHeading(pc.graphics);
  if (auto problem = takeSettings(run)) {
    showSettingsProblem(pc.graphics, *problem);
    readKeyPress(pc.console);
    return kSettingsUnusableStatus;
  }
  showStationValues(pc.graphics, run.settings.callSign, run.settings.outputLevel);
  if (leaves(pc.console)) return 0;

  if (mmsstvKeepsItsSettingsOpen(pc)) return kSettingsUnusableStatus;
  writeFiles(run);
  showResult(pc.graphics);
  readKeyPress(pc.console);
  return 0;
}

}  // namespace

void runAssina(Pc& pc) {
  startGraphics(pc);
  AssinaRun run(pc);
  if (const int status = runScreens(run); status != 0) pc.runtime.halt(status);
}

}  // namespace cascata::assina
