#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "preview/palette.hpp"
#include "preview/sound.hpp"
#include "preview/waterfall.hpp"

namespace cascata::preview {

// How a preview is drawn, as the operator asked for it.
struct PreviewOptions {
  WaterfallView view;
  bool highGiven = false;  // --high was given: refused above half the file's rate, not cut to it
  double rangeDb = 60;     // levels shown below the loudest
  std::string palette = "viridis";
};

// The view fitted to a sound: the band cut to half the rate when the default reaches past it.
// An empty optional and one line when the band asked for cannot be shown for this sound.
std::optional<WaterfallView> viewForSound(const PreviewOptions& options, const Sound& sound, std::string& error);

// A sound file's waterfall as a PNG file. False with one line naming what went wrong (the
// sound file, the band, the picture file); nothing is left under the picture's name then, or
// what was there before.
bool writePreview(const std::filesystem::path& soundFile, const std::filesystem::path& pictureFile,
                  const PreviewOptions& options, std::string& error);
// The same for a sound already read.
bool writePreview(const Sound& sound, const std::filesystem::path& pictureFile, const PreviewOptions& options,
                  std::string& error);

}  // namespace cascata::preview
