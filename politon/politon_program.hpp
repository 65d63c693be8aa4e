#pragma once
#include "platform/graphics_start.hpp"  // kGraphicsErrorStatus, the platform's own
#include "politon/text_layout.hpp"

namespace cascata {
struct Pc;
}

namespace cascata::politon {

// Exit statuses of a run besides 0 (a normal end) and the I/O error numbers.
inline constexpr int kLeftStatus = 1;           // the menu, an empty file name or first line
inline constexpr int kXmsShortStatus = 2;       // the sound does not fit in extended memory
inline constexpr int kNoSoundCardStatus = 16;   // no card answered at 220h, or it stopped interrupting

// The whole program on one PC: the animated title, the help and prompts in text mode, the
// generation screen with the synthesis, then the file written or the sound played.
void runPoliton(Pc& pc);

// The lines through the sound card as key 1 plays them, without the title and the prompts:
// the generation screen on a display nobody sees, the notices on the text page.
void playPolitonLines(Pc& pc, const TextLines& lines);

}  // namespace cascata::politon
