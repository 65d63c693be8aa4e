#pragma once
#include <cstdint>
#include <string_view>

#include "fotosom/amplitude_grid.hpp"
#include "soundfile/sound_file_format.hpp"

namespace cascata::rt {
class Runtime;
class WorkerPool;
}  // namespace cascata::rt

namespace cascata::fotosom {

// The values the screens ask for before a conversion.
struct SoundValues {
  int spectralWidthHz = 0;
  int pixelMs = 0;
  soundfile::SoundFileKind kind = soundfile::SoundFileKind::Wav;
  std::uint32_t rateHz = soundfile::kSampleRateHz;  // of a WAV file
};

// The sound of the grid as the screens make it for the same values and the same seed, written
// to stem.wav or stem.mmv; the live displays go to a screen of its own that nobody sees. An
// all-black grid has nothing to hear: false, and nothing is written. A failing write ends the
// run through the run-time's report, the old file left as it was.
bool writePictureSound(rt::Runtime& runtime, rt::WorkerPool& workers, const AmplitudeGrid& grid,
                       const SoundValues& values, std::uint64_t seed, std::string_view stem);

}  // namespace cascata::fotosom
