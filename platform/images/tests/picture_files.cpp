/*
 * Makes pictures by formula, so a given size always yields the same pixels, and encodes them as
 * image files in memory. The PNG and JPEG writers arrange a picture's samples in rows and hand
 * them to the library, PNG taking its palette from indexed. The BMP writer places the header
 * fields itself and asks a callback for each pixel's stored value. overBlack gives the image to
 * compare a decoded file with.
 */
#include "platform/images/tests/picture_files.hpp"

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>

namespace cascata::img::test {

RgbaPicture cornerColours(int width, int height) {
  RgbaPicture p{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    // The three bits of k switch red, green and blue: pixel 5 is binary 101, so red and blue are
    // 255.
    const int k = i % 8;
    p.pixels.push_back({static_cast<std::uint8_t>(k & 1 ? 255 : 0), static_cast<std::uint8_t>(k & 2 ? 255 : 0),
                        static_cast<std::uint8_t>(k & 4 ? 255 : 0), 255});
  }
  return p;
}

RgbaPicture blackAndWhite(int width, int height) {
  RgbaPicture p{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    // i counts on from row to row and the pattern repeats every 9 pixels, white at 0, 7 and 8, so
    // rows differ unless the width is a multiple of 9.
    const std::uint8_t v = (i * i + i / 3) % 3 == 0 ? 255 : 0;
    p.pixels.push_back({v, v, v, 255});
  }
  return p;
}

RgbaPicture manyColours(int width, int height) {
  RgbaPicture p{width, height, {}};
  // 37 is odd, so red takes all 256 values before one returns: up to 256 pixels have distinct
  // colours and still fit an 8-bit palette. Pixel 10 is 114, 145, 242.
  for (int i = 0; i < width * height; ++i)
    p.pixels.push_back({static_cast<std::uint8_t>(i * 37 % 256), static_cast<std::uint8_t>(255 - i * 11 % 256),
                        static_cast<std::uint8_t>(i * 101 % 256), 255});
  return p;
}

RgbaPicture translucent(int width, int height) {
  RgbaPicture p = manyColours(width, height);
  constexpr std::array<std::uint8_t, 4> kAlphas{255, 0, 128, 37};
  for (std::size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i].a = kAlphas[i % 4];
  return p;
}

RgbaPicture smooth(int width, int height) {
  RgbaPicture p{width, height, {}};
  // The casts wrap beyond a byte, so the gradient is smooth only while x is at most 48, y at most
  // 40 and x + y at most 77.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.pixels.push_back({static_cast<std::uint8_t>(60 + 4 * x), static_cast<std::uint8_t>(200 - 5 * y),
                          static_cast<std::uint8_t>(100 + 2 * (x + y)), 255});
  return p;
}

Image overBlack(const RgbaPicture& picture) {
  Image image(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const Rgba& c = picture.at(x, y);
      std::uint8_t* out = image.pixel(x, y);
      // The qualifier is needed: the plain name would find this function's own overload first,
      // which hides the one for a single channel.
      out[0] = img::overBlack(c.r, c.a);
      out[1] = img::overBlack(c.g, c.a);
      out[2] = img::overBlack(c.b, c.a);
    }
  return image;
}

Indexed indexed(const RgbaPicture& picture) {
  Indexed result;
  for (const Rgba& c : picture.pixels) {
    auto same = [&](const Rgba& p) { return p.r == c.r && p.g == c.g && p.b == c.b && p.a == c.a; };
    auto found = std::find_if(result.palette.begin(), result.palette.end(), same);
    // Inserting may move the palette's storage, so the index comes from the iterator that insert
    // returns. Pixels A, B, A give the palette A, B and the indices 0, 1, 0.
    if (found == result.palette.end()) found = result.palette.insert(result.palette.end(), c);
    result.indices.push_back(static_cast<unsigned>(found - result.palette.begin()));
  }
  return result;
}

namespace {
void appendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
}  // namespace

Bytes pngFile(const RgbaPicture& picture, const PngSpec& spec) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, appendPng, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
               spec.bitDepth, spec.colourType, spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const Indexed colours = indexed(picture);
  // Both tables must be in info before png_write_info, and they share one order, so opacity i
  // belongs to colour i. The picture may have at most 2^bitDepth distinct colours, four at depth
  // 2.
  if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
    std::vector<png_color> entries;
    std::vector<png_byte> opacities;
    for (const Rgba& c : colours.palette) {
      entries.push_back({c.r, c.g, c.b});
      opacities.push_back(c.a);
    }
    png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    png_set_tRNS(png, info, opacities.data(), static_cast<int>(opacities.size()), nullptr);
  }
  png_write_info(png, info);
  const int channels = spec.colourType == 0 || spec.colourType == 3 ? 1 : spec.colourType == 2 ? 3 : 4;
  const int bytesPerSample = spec.bitDepth == 16 ? 2 : 1;
  // Rows of whole bytes per sample: packed depths below 8 are only written for grey and palette.
  std::vector<Bytes> rows(static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    Bytes& row = rows[static_cast<std::size_t>(y)];
    unsigned bitsUsed = 0;
    for (int x = 0; x < picture.width; ++x) {
      const Rgba& c = picture.at(x, y);
      // Grey takes its level from red alone, so the picture must be grey already. At depth 2 a 255
      // becomes 255 >> 6 = 3; at depth 16 the shift is 0 and the byte is doubled below.
      std::vector<unsigned> samples;
      if (spec.colourType == 3) samples = {colours.indices[static_cast<std::size_t>(y * picture.width + x)]};
      else if (spec.colourType == 0) samples = {static_cast<unsigned>(c.r >> (8 - std::min(spec.bitDepth, 8)))};
      else samples = {c.r, c.g, c.b};
      if (channels == 4) samples.push_back(c.a);
      for (unsigned s : samples) {
        if (spec.bitDepth < 8) {
          // Samples fill each byte from its high bits, and every row starts a fresh byte. At depth
          // 2 the samples 3, 0, 1, 2 are shifted by 6, 4, 2 and 0, giving 192 + 0 + 4 + 2 = 198.
          if (bitsUsed % 8 == 0) row.push_back(0);
          row.back() = static_cast<std::uint8_t>(row.back() | s << (8 - spec.bitDepth - bitsUsed % 8));
          bitsUsed += static_cast<unsigned>(spec.bitDepth);
        } else if (bytesPerSample == 2) {
          row.push_back(static_cast<std::uint8_t>(s));  // s * 257: the same byte twice
          row.push_back(static_cast<std::uint8_t>(s));
        } else {
          row.push_back(static_cast<std::uint8_t>(s));
        }
      }
    }
  }
  // An interlaced image is written in several passes over all rows, so they must all exist at
  // once. The pointers are taken only now, because push_back may move a row while it grows.
  std::vector<png_bytep> pointers;
  for (Bytes& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

namespace {
// An Exif block of one entry, the orientation, in Intel byte order.
Bytes exifBlock(int orientation) {
  Bytes b = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,  // TIFF header, first IFD at 8
             1, 0,                                                  // one entry
             0x12, 0x01, 3, 0, 1, 0, 0, 0, static_cast<std::uint8_t>(orientation), 0, 0, 0,
             0, 0, 0, 0};                                           // no next IFD
  return b;
}
}  // namespace

Bytes jpegFile(const RgbaPicture& picture, const JpegSpec& spec) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one and may replace it as it grows, so buffer and size
  // are final only after jpeg_finish_compress. The memory is the caller's to free.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(picture.width);
  cinfo.image_height = static_cast<JDIMENSION>(picture.height);
  const int channels = spec.inks ? 4 : 3;
  cinfo.input_components = channels;
  cinfo.in_color_space = spec.inks ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, spec.quality, TRUE);
  // The defaults halve the colour resolution of RGB input both ways; factors of 1 keep it whole.
  // This must follow jpeg_set_defaults, which fills comp_info.
  for (int c = 0; c < channels; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  if (spec.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  if (spec.orientation != 0) {
    const Bytes exif = exifBlock(spec.orientation);
    // Extra markers are accepted only between jpeg_start_compress and the first scanline.
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  }
  Bytes row(static_cast<std::size_t>(picture.width * channels));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgba& c = picture.at(x, y);
      // Inverted inks of no black are the light of each colour itself.
      const std::uint8_t values[4] = {c.r, c.g, c.b, 255};
      std::copy_n(values, channels, row.begin() + x * channels);
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&cinfo, &pointer, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

void putLong(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

namespace {
void putWord(Bytes& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
}  // namespace

std::uint32_t bgrValue(const Rgba& c) { return static_cast<std::uint32_t>(c.b | c.g << 8 | c.r << 16); }
// The cast comes before the shift, so an opacity of 128 or more does not reach the sign bit of an
// int.
std::uint32_t bgraValue(const Rgba& c) { return bgrValue(c) | static_cast<std::uint32_t>(c.a) << 24; }

Bytes bmpFile(int width, int height, const BmpSpec& spec, const std::function<std::uint32_t(int, int)>& value) {
  const std::size_t tableAt = 14 + spec.infoBytes;
  // Masks are written inside a larger header, or after the 40-byte one.
  const std::size_t afterHeader = spec.infoBytes == 40 ? 4 * spec.masks.size() : 0;
  const std::size_t pixelsAt = tableAt + afterHeader + 4 * spec.palette.size();
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits need 15 bytes and get (120 +
  // 31) / 32 * 4 = 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * spec.bitsPerPixel + 31) / 32 * 4;
  // The bytes start as zero. Header fields not set below, the row padding and the OR that packs
  // small pixels rely on that.
  Bytes bytes(pixelsAt + stride * static_cast<std::size_t>(height));
  bytes[0] = 'B';
  bytes[1] = 'M';
  putLong(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
  putLong(bytes, 10, static_cast<std::uint32_t>(pixelsAt));
  putLong(bytes, 14, spec.infoBytes);
  putLong(bytes, 18, static_cast<std::uint32_t>(width));
  putLong(bytes, 22, static_cast<std::uint32_t>(spec.topDown ? -height : height));
  putWord(bytes, 26, 1);
  putWord(bytes, 28, spec.bitsPerPixel);
  putLong(bytes, 30, spec.compression);
  putLong(bytes, 46, static_cast<std::uint32_t>(spec.palette.size()));
  // Offset 54 is 14 + 40, which is right both for masks after a 40-byte header and for masks
  // inside a larger one. A larger header must have room for them: four masks need at least 56
  // bytes.
  for (std::size_t i = 0; i < spec.masks.size(); ++i) putLong(bytes, 54 + 4 * i, spec.masks[i]);
  for (std::size_t i = 0; i < spec.palette.size(); ++i) {
    const Rgba& c = spec.palette[i];
    const std::size_t at = tableAt + afterHeader + 4 * i;
    bytes[at] = c.b;
    bytes[at + 1] = c.g;
    bytes[at + 2] = c.r;
  }
  for (int y = 0; y < height; ++y) {
    const int stored = spec.topDown ? y : height - 1 - y;
    std::uint8_t* row = bytes.data() + pixelsAt + stride * static_cast<std::size_t>(stored);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = value(x, y);
      if (spec.bitsPerPixel < 8) {
        const unsigned bit = static_cast<unsigned>(x) * spec.bitsPerPixel;
        // The leftmost pixel takes the high bits: at 4 bits, x = 0 is shifted by 4 and x = 1 by 0.
        // A value wider than bitsPerPixel would spill into its neighbours.
        row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | v << (8 - spec.bitsPerPixel - bit % 8));
      } else {
        for (unsigned k = 0; k < spec.bitsPerPixel / 8; ++k)
          row[static_cast<std::size_t>(x) * spec.bitsPerPixel / 8 + k] = static_cast<std::uint8_t>(v >> (8 * k));
      }
    }
  }
  return bytes;
}

}  // namespace cascata::img::test
