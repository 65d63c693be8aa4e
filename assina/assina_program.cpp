#include "assina/assina_program.hpp"

#include <optional>

#include "assina/id_picture.hpp"
#include "assina/id_work.hpp"
#include "assina/mmsstv_running.hpp"
#include "assina/screens.hpp"
#include "assina/settings_files.hpp"
#include "platform/graphics_start.hpp"
#include "platform/pc.hpp"

namespace cascata::assina {

namespace {

// What one run has found out, step by step.
struct AssinaRun {
  explicit AssinaRun(Pc& pcOfRun) : pc(pcOfRun) {}
  Pc& pc;
  SineTable sineTable{};
  IdWork work;
};

// One key press. An extended key is taken whole (its 0 and its scan code), so that it cannot
// also answer the next prompt.
std::uint8_t readKeyPress(con::Console& console) {
  std::uint8_t key = console.readKey();
  if (key == 0) console.readKey();
  return key;
}

bool leaves(con::Console& console) { return readKeyPress(console) == con::keys::kEsc; }

void writeFiles(AssinaRun& run) {
  checkFilesReplaceable(run.pc.runtime);
  showWorking(run.pc.graphics);
  writeIdFiles(run.pc.runtime, run.work, readIdPicture(run.pc.graphics), run.sineTable);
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
  if (auto problem = takeSettings(pc.runtime, run.work)) {
    showSettingsProblem(pc.graphics, *problem);
    readKeyPress(pc.console);
    return kSettingsUnusableStatus;
  }
  showStationValues(pc.graphics, run.work.settings.callSign, run.work.settings.outputLevel);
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
