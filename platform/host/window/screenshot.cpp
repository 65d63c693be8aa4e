/*
 * Encodes an image held in memory as a PNG, passing its rows one at a time to libpng, which writes
 * them to a stdio file. A screenshot takes the same path with a fresh rendering of the screen,
 * made without a mouse pointer.
 */
#include "platform/host/window/screenshot.hpp"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace cascata::host {

bool writePng(const std::string& path, const RgbImage& image, std::string& error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    error = path + ": out of memory for the PNG encoder";
    return false;
  }
  // An error in a later libpng call jumps back to this point with a nonzero value, so this one
  // cleanup serves header, rows and end.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = path + ": PNG encoding failed";
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    // Rows lie packed without padding: at 640 pixels wide, row 2 starts at byte 2 * 640 * 3 =
    // 3840.
    auto row = const_cast<png_bytep>(image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The last bytes may still sit in stdio's buffer, so a full disk can first show here; the result
  // of the later fclose is dropped.
  if (std::fflush(file.get()) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool writeScreenshot(const gfx::Screen& screen, const std::string& path, std::string& error) {
  return writePng(path, renderScreen(screen), error);
}

}  // namespace cascata::host
