/*
 * Takes a sound to a waterfall picture on disk: fits the view to the sound's rate, finds the
 * palette, computes the waterfall, colours it and writes the PNG. Band and palette are settled
 * before the waterfall is computed, so a refused request costs little and leaves the picture file
 * untouched.
 */
#include "preview/preview_file.hpp"

#include <cmath>

#include "preview/png_file.hpp"
#include "preview/waterfall_picture.hpp"

namespace cascata::preview {

namespace {

std::string hzText(double hz) {
  // Whole hertz for messages: half of 11025 is 5512.5 and shows as 5513 Hz.
  const double rounded = std::round(hz);
  return std::to_string(static_cast<long long>(rounded)) + " Hz";
}

}  // namespace

std::optional<WaterfallView> viewForSound(const PreviewOptions& options, const Sound& sound, std::string& error) {
  WaterfallView view = options.view;
  const double limitHz = sound.rateHz / 2.0;
  if (view.highHz > limitHz) {
    // A band whose low end is at or above the limit is refused even by default, since cutting it
    // would leave nothing.
    if (options.highGiven || view.lowHz >= limitHz) {
      error = "the band " + hzText(view.lowHz) + " to " + hzText(view.highHz) + " reaches above the " +
              hzText(limitHz) + " that a sound of " + std::to_string(sound.rateHz) + " samples per second holds";
      return std::nullopt;
    }
    // The same hertz per column, fewer columns.
    view.columns = std::max(1, static_cast<int>(std::lround(view.columns * (limitHz - view.lowHz) / (view.highHz - view.lowHz))));
    // Set after the columns, whose formula needs the old high end. With a limit of 2000 Hz, 300
    // columns over 0 to 3000 Hz become 200.
    view.highHz = limitHz;
  }
  return view;
}

bool writePreview(const Sound& sound, const std::filesystem::path& pictureFile, const PreviewOptions& options,
                  std::string& error) {
  const std::optional<WaterfallView> view = viewForSound(options, sound, error);
  if (!view) return false;
  const std::optional<Palette> palette = paletteNamed(options.palette);
  if (!palette) {
    error = "no palette \"" + options.palette + "\"";
    return false;
  }
  const Waterfall waterfall = computeWaterfall(sound, *view);
  return writePngFile(pictureFile, waterfallPicture(waterfall, *palette, levelScaleFor(waterfall, options.rangeDb)),
                      error);
}

bool writePreview(const std::filesystem::path& soundFile, const std::filesystem::path& pictureFile,
                  const PreviewOptions& options, std::string& error) {
  Sound sound;
  if (!readSound(soundFile, sound, error)) return false;
  return writePreview(sound, pictureFile, options, error);
}

}  // namespace cascata::preview
