#include <cstddef>
#include <cstdint>
#include <span>

#include "riscotom/canvas_bitmap.hpp"

// Any bytes as a picture file: taken or refused, and a taken one writes back the same cells.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cascata::riscotom;
  std::optional<Canvas> canvas = parseCanvasBitmap(std::span(data, size));
  if (canvas) {
    BitmapBytes again = encodeCanvasBitmap(*canvas);
    if (parseCanvasBitmap(again) != canvas) __builtin_trap();
  }
  return 0;
}
