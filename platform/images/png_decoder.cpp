#include "platform/images/png_decoder.hpp"

#include <png.h>

#include <string>
#include <vector>

namespace cascata::img {

namespace {

Decoded refused(std::string reason) {
  Decoded result = Decoded::refused(std::move(reason));
  result.format = PictureFormat::Png;
  return result;
}

// libpng's own words for a file it gave up on, as one of our lines. Its simplified reader
// keeps every longjmp of the library inside the library, so none crosses our frames.
std::string damaged(const png_image& image) {
  const std::string message = image.message;
  if (message.find("end of data") != std::string::npos || message.find("Not enough image data") != std::string::npos)
    return "truncated PNG";
  return "damaged PNG: " + message;
}

}  // namespace

Decoded decodePng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return refused(damaged(png));
  if (static_cast<std::uint64_t>(png.width) * png.height > limits.maxPixels) {
    png_image_free(&png);
    return refused(tooManyPixels(png.width, png.height, limits));
  }
  // Without a word on gamma, 16-bit values mean the same as 8-bit ones, as viewers show them.
  png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  png.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(png.width) * png.height * 4);
  if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) return refused(damaged(png));

  Decoded result;
  result.format = PictureFormat::Png;
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  // Laid over black in place: each pixel's three bytes land at or before its four.
  const std::size_t pixels = rgba.size() / 4;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* in = rgba.data() + 4 * i;
    const unsigned alpha = in[3];
    const std::uint8_t r = overBlack(in[0], alpha), g = overBlack(in[1], alpha), b = overBlack(in[2], alpha);
    std::uint8_t* out = rgba.data() + 3 * i;
    out[0] = r;
    out[1] = g;
    out[2] = b;
  }
  rgba.resize(3 * pixels);
  image.rgb = std::move(rgba);
  result.image = std::move(image);
  return result;
}

}  // namespace cascata::img
