/*
 * Builds tables of 256 colours by name and looks colours up in them by a fraction. Two palettes
 * are blended from evenly spaced steps, the third repeats screen colours in flat bands. Every
 * successful paletteNamed call builds its table anew, so a caller with many pixels to colour
 * should keep the result.
 */
#include "preview/palette.hpp"

#include <algorithm>
#include <cmath>

#include "platform/graphics/screen.hpp"

namespace cascata::preview {

namespace {

// viridis at ten even steps; between them the colours are interpolated, which keeps its even
// rise of lightness to within what an eye can tell.
constexpr std::array<Colour, 10> kViridisSteps{{{0x44, 0x01, 0x54}, {0x48, 0x28, 0x78}, {0x3e, 0x4a, 0x89},
                                                {0x31, 0x68, 0x8e}, {0x26, 0x82, 0x8e}, {0x1f, 0x9e, 0x89},
                                                {0x35, 0xb7, 0x79}, {0x6d, 0xcd, 0x59}, {0xb4, 0xde, 0x2c},
                                                {0xfd, 0xe7, 0x25}}};

// The standard colour numbers politon-live's waterfall shows for its levels 0..12.
constexpr std::array<std::uint8_t, 13> kPolitonLiveLevels{0, 1, 1, 9, 9, 7, 7, 11, 11, 14, 14, 14, 15};

Palette interpolated(std::string name, const Colour* steps, std::size_t count) {
  Palette palette{std::move(name), {}};
  for (int i = 0; i < 256; ++i) {
    // With ten steps, i = 100 gives 3.53: the colour lies 53% of the way from step 3 to step 4.
    const double at = i / 255.0 * static_cast<double>(count - 1);
    // Entry 255 lands exactly on the last step. Holding low to count - 2 keeps low + 1 inside the
    // steps and lets t reach 1 there; it needs at least two steps.
    const auto low = std::min(static_cast<std::size_t>(at), count - 2);
    const double t = at - static_cast<double>(low);
    auto mix = [t](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * t)); };
    palette.colours[static_cast<std::size_t>(i)] = {mix(steps[low].r, steps[low + 1].r),
                                                    mix(steps[low].g, steps[low + 1].g),
                                                    mix(steps[low].b, steps[low + 1].b)};
  }
  return palette;
}

Palette politonLive() {
  Palette palette{"politon-live", {}};
  for (int i = 0; i < 256; ++i) {
    // The 13 levels get 19 or 20 entries each: i = 19 is still level 0 (247 / 256), i = 20 is
    // level 1 (260 / 256).
    const gfx::Rgb8 shown = gfx::Screen::textColour(kPolitonLiveLevels[static_cast<std::size_t>(i * 13 / 256)]);
    palette.colours[static_cast<std::size_t>(i)] = {shown.r, shown.g, shown.b};
  }
  return palette;
}

}  // namespace

Colour Palette::of(double fraction) const {
  // Clamped before the conversion, as a negative index would wrap to a huge one; 0.5 rounds to
  // entry 128.
  const double index = std::clamp(fraction, 0.0, 1.0) * 255.0;
  return colours[static_cast<std::size_t>(std::lround(index))];
}

// A name added here needs its branch in paletteNamed too.
const std::vector<std::string>& paletteNames() {
  static const std::vector<std::string> names{"viridis", "grey", "politon-live"};
  return names;
}

std::optional<Palette> paletteNamed(std::string_view name) {
  if (name == "viridis") return interpolated("viridis", kViridisSteps.data(), kViridisSteps.size());
  if (name == "grey") {
    const Colour ends[] = {{0, 0, 0}, {255, 255, 255}};
    return interpolated("grey", ends, 2);
  }
  if (name == "politon-live") return politonLive();
  return std::nullopt;
}

}  // namespace cascata::preview
