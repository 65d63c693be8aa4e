#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cascata::preview {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
};

// The colours of a waterfall's levels, from the quietest (index 0) to the loudest (255).
struct Palette {
  std::string name;
  std::array<Colour, 256> colours{};

  Colour of(double fraction) const;  // 0 quietest .. 1 loudest, clamped
};

// viridis: perceptually even, dark blue to yellow, readable by colour-blind eyes too (the default);
// grey: black to white; politon-live: the colours politon-live's own waterfall gives its levels.
const std::vector<std::string>& paletteNames();
std::optional<Palette> paletteNamed(std::string_view name);

}  // namespace cascata::preview
