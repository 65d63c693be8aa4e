/*
 * Decodes a PNG file with libpng into an RgbImage, so that tests can compare single pixels of a
 * screenshot. readPng opens and closes the file around readPngFrom, and pixelAt looks up one point
 * of the result.
 */
#pragma once
#include <png.h>

#include <cstdio>
#include <string>

#include "platform/host/window/render.hpp"

namespace cascata::host::testing {

// Reads an 8-bit RGB PNG from an open file; an empty image on failure.
inline RgbImage readPngFrom(std::FILE* file) {
  RgbImage image;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so a damaged file ends here, frees both
  // structures and gives the empty image.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return RgbImage{};
  }
  png_init_io(png, file);
  png_read_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  // Three bytes a pixel and no padding between rows. No conversion is asked of libpng, so a row
  // fits this size only for 8-bit RGB.
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y)
    png_read_row(png, image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

// Reads back a PNG written by the screenshot code.
inline RgbImage readPng(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return RgbImage{};
  RgbImage image = readPngFrom(file);
  std::fclose(file);
  return image;
}

inline gfx::Rgb8 pixelAt(const RgbImage& image, int x, int y) {
  // The point must lie inside the image, as nothing is checked here. In a picture 640 wide, 10,10
  // starts at byte (10 * 640 + 10) * 3 = 19230.
  std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
  return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

}  // namespace cascata::host::testing
