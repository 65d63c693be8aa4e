#pragma once
#include <string_view>

#include "politon/text_layout.hpp"
#include "soundfile/sound_file_format.hpp"

namespace cascata::rt {
class Runtime;
}

namespace cascata::politon {

// The sound of the lines written to stem.wav or stem.mmv as keys 2 and 3 of the screens write
// it: the text drawn and read back, and the trace drawn, on a screen of its own that nobody
// sees. Line 1 must not be empty. A failing write ends the run through the run-time's report.
void writeTextSound(rt::Runtime& runtime, const TextLines& lines, soundfile::SoundFileKind kind,
                    std::string_view stem);

}  // namespace cascata::politon
