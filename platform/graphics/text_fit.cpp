/*
 * Cuts the front away one char at a time and measures the rest with its dots, so the first
 * candidate that fits is the longest.
 */
#include "platform/graphics/text_fit.hpp"

namespace cascata::gfx {

std::string fitKeepingEnd(const TextStyle& style, std::string_view text, int widthPx) {
  if (textWidth(style, text) <= widthPx) return std::string(text);
  constexpr std::string_view kCut = "...";
  for (std::size_t dropped = 1; dropped < text.size(); ++dropped) {
    std::string fitted = std::string(kCut) + std::string(text.substr(dropped));
    if (textWidth(style, fitted) <= widthPx) return fitted;
  }
  // Returned even where the dots alone are wider than widthPx.
  return std::string(kCut);
}

}  // namespace cascata::gfx
