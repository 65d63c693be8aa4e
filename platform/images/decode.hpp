#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/images/image.hpp"

namespace cascata::img {

enum class PictureFormat { Bmp, Png, Jpeg };
std::string_view formatName(PictureFormat format);

// What a decoder may take from one file. A picture is measured from its header, before any of
// its pixels is allocated, so a small file that unpacks to a huge picture costs nothing.
struct DecodeLimits {
  std::uint64_t maxPixels = 50'000'000;        // a 50-megapixel photo still reads
  std::uint64_t maxFileBytes = 256ull << 20;
};

// A picture, or one line saying why it was refused (without the file's name, which the caller
// puts in front).
struct Decoded {
  std::optional<Image> image;
  PictureFormat format = PictureFormat::Bmp;
  std::string refusal;

  bool ok() const { return image.has_value(); }
  static Decoded refused(std::string reason) { return {std::nullopt, PictureFormat::Bmp, std::move(reason)}; }
};

// PNG, JPEG or BMP, told apart by their first bytes, not by the file's name.
Decoded decodePicture(std::span<const std::uint8_t> bytes, const DecodeLimits& limits = {});
Decoded readPictureFile(const std::filesystem::path& path, const DecodeLimits& limits = {});

// The refusal of a picture larger than the limits allow, the same words for every format.
std::string tooManyPixels(std::uint64_t width, std::uint64_t height, const DecodeLimits& limits);

}  // namespace cascata::img
