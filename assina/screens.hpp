#pragma once
#include <cstdint>
#include <string_view>

#include "assina/settings_problem.hpp"

namespace cascata::gfx {
class Graphics;
}

namespace cascata::assina {

// The four boxes on dark grey, the title and credits, what the program does, and how the
// receiving station must set its waterfall, with the first prompt.
void drawTitleScreen(gfx::Graphics& graphics);

// Both right boxes give way to the report that "mmsstv.ini" is not in this folder.
void showSettingsMissing(gfx::Graphics& graphics);

// Both right boxes give way to the request to close a running MMSSTV first: nothing written.
void showMmsstvRunning(gfx::Graphics& graphics);

// The lower right box, cleared, heads the values taken from the settings.
void showCreatingHeading(gfx::Graphics& graphics);

// Why the settings cannot be used, under the heading, with the request for a key.
void showSettingsProblem(gfx::Graphics& graphics, const SettingsProblem& problem);

// The call sign in bold, the level on MMSSTV's scale, and the second prompt.
void showStationValues(gfx::Graphics& graphics, std::string_view callSign, std::uint16_t outputLevel);

// The level line and the prompt give way to the notice that the files are being written.
void showWorking(gfx::Graphics& graphics);

void showResult(gfx::Graphics& graphics);

}  // namespace cascata::assina
