/*
 * Feeds arbitrary bytes to parseJhf and fits each parsed glyph with designGlyph. FontFormatError
 * is the expected answer to malformed text; any other exception escapes to the fuzzer.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/fontgen/font_format_error.hpp"
#include "tools/fontgen/glyph_design.hpp"
#include "tools/fontgen/hershey.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto glyphs = cascata::fontgen::parseJhf(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& glyph : glyphs) cascata::fontgen::designGlyph(glyph, {1, 6, 14});
  } catch (const cascata::fontgen::FontFormatError&) {
  }
  return 0;
}
