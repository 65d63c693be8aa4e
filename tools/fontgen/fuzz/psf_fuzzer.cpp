/*
 * Feeds arbitrary bytes to parsePsf and fetches each glyph the font counts. FontFormatError is an
 * accepted outcome; other exceptions escape.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "tools/fontgen/font_format_error.hpp"
#include "tools/fontgen/psf.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto font = cascata::fontgen::parsePsf(std::span(data, size));
    for (int i = 0; i < font.glyphCount; ++i) (void)font.glyph(i);
  } catch (const cascata::fontgen::FontFormatError&) {
  }
  return 0;
}
