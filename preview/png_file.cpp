/*
 * Encodes a picture in memory through libpng, then hands the finished bytes over for writing in
 * one piece. libpng reports an error by jumping back to the setjmp point, so that point is set
 * before the calls that write. A failure there leaves as an exception, while a failed file write
 * comes back as false with a message.
 */
#include "preview/png_file.hpp"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <new>

#include "platform/runtime/whole_file.hpp"

namespace cascata::preview {

namespace {

// The io pointer is the vector given to png_set_write_fn; each piece of output is added at its
// end.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

// Passed instead of null, because libpng would then use its own flush, which takes the io pointer
// for a FILE.
void noFlush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> encodePng(const Picture& picture) {
  std::vector<std::uint8_t> bytes;
  // A quarter of the raw size is only a first guess; the vector grows if the picture compresses
  // less well.
  bytes.reserve(picture.rgb.size() / 4);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    // Accepts null for either pointer, so one call covers both failed creations.
    png_destroy_write_struct(&png, &info);
    throw std::bad_alloc();
  }
  // libpng only fails here when memory runs out.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::bad_alloc();
  }
  png_set_write_fn(png, &bytes, appendBytes, noFlush);
  // The fastest deflate, matching runs only, after one filter: libpng's defaults would take
  // longer than the whole analysis, for a picture that is looked at and thrown away.
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png, const_cast<png_bytep>(picture.rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

bool writePngFile(const std::filesystem::path& path, const Picture& picture, std::string& error) {
  const std::vector<std::uint8_t> bytes = encodePng(picture);
  int osErrno = 0;
  // osErrno may stay 0 on failure; the message then says "refused".
  if (rt::writeWholeFile(path, bytes, osErrno) == rt::IoResult::Ok) return true;
  const auto name = path.u8string();
  error = "\"" + std::string(name.begin(), name.end()) + "\": cannot be written (" +
          (osErrno != 0 ? std::strerror(osErrno) : "refused") + ")";
  return false;
}

}  // namespace cascata::preview
