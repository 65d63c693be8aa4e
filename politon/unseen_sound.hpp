#pragma once
#include <cstdint>
#include <string_view>

#include "politon/text_layout.hpp"
#include "soundfile/sound_file_format.hpp"

namespace cascata::rt {
class Runtime;
}

namespace cascata::politon {

// The sound of the lines written to stem.wav or stem.mmv as keys 2 and 3 of the screens write
// it: the text drawn and read back, and the trace drawn, on a screen of its own that nobody
// sees. Line 1 must not be empty. A WAV file may be at another rate than the samples'. Gives
// R, the rows of the sound. A failing write ends the run through the run-time's report.
std::int32_t writeTextSound(rt::Runtime& runtime, const TextLines& lines, soundfile::SoundFileKind kind,
                            std::string_view stem, std::uint32_t rateHz = soundfile::kSampleRateHz);

}  // namespace cascata::politon
