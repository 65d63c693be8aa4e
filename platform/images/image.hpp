#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cascata::img {

// A decoded picture: red, green and blue bytes per pixel, rows from the top. Transparency is
// already laid over black, as a waterfall's dark background shows it.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {}

  std::uint8_t* pixel(int x, int y) { return rgb.data() + offset(x, y); }
  const std::uint8_t* pixel(int x, int y) const { return rgb.data() + offset(x, y); }

 private:
  std::size_t offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  }
};

// A colour channel seen through its opacity, over black: c x a / 255, rounded.
inline std::uint8_t overBlack(unsigned channel, unsigned alpha) {
  return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

}  // namespace cascata::img
