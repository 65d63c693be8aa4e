#pragma once
// What every picture fuzz target checks of a decoder's answer: a refusal says why, a picture
// holds exactly its pixels, and fitting and thresholding it stay inside their grids.
#include <cstdlib>

#include "platform/images/decode.hpp"
#include "platform/images/fit.hpp"
#include "platform/images/one_bit.hpp"

namespace cascata::img::fuzz {

// Small enough that no input spends the fuzzer's time on one huge picture.
inline constexpr DecodeLimits kLimits{1u << 20, 1u << 20};

inline void checkDecoded(const Decoded& decoded) {
  if (!decoded.ok()) {
    if (decoded.refusal.empty() || decoded.refusal.find('\n') != std::string::npos) std::abort();
    return;
  }
  const Image& image = *decoded.image;
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
    std::abort();
  for (const GridBounds& bounds : {GridBounds{80, 160, 20, 160}, GridBounds::exactly(88, 62)}) {
    const Image fitted = fitInto(image, bounds);
    if (!fitsInside(fitted, bounds)) std::abort();
    if (thresholded(fitted, 128).white.size() != fitted.rgb.size() / 3) std::abort();
  }
}

}  // namespace cascata::img::fuzz
