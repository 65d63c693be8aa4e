/*
 * Decodes a BMP held in memory, trusting no header field until it has been checked against the
 * limits and the file's size. decodeBmp reads the header, refuses what it cannot handle, finds
 * where the pixels start and proves that all rows lie inside the file. Only then does it build a
 * BmpReader, which indexes the rows without further checks. The bit depth picks one of three
 * paths: palette indices, plain 24-bit colour or masked bit fields.
 */
#include "platform/images/bmp_decoder.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

namespace cascata::img {

namespace {

constexpr std::uint64_t kFileHeaderBytes = 14;
constexpr std::uint64_t kInfoHeaderBytes = 40;
// The two headers together, 14 + 40: the earliest pixel start accepted for a 24-bit picture, and
// its fallback.
constexpr std::uint64_t kScreensPixelStart = 54;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

std::uint32_t le16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
  // The top byte is made unsigned before the shift, since 0x80 << 24 does not fit a signed int.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// Neither this nor longAt checks its range: the caller must already know that the bytes at this
// offset exist.
std::uint32_t wordAt(std::span<const std::uint8_t> b, std::size_t at) { return le16(b.data() + at); }
std::uint32_t longAt(std::span<const std::uint8_t> b, std::size_t at) { return le32(b.data() + at); }

Decoded refused(std::string reason) {
  Decoded result = Decoded::refused(std::move(reason));
  result.format = PictureFormat::Bmp;
  return result;
}

// One colour of a bit-field pixel, brought to 0..255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t top = 0;  // the largest value the field holds

  // Splits a mask into shift and largest value: 0x7C00 gives shift 10 and top 31. A run of ones
  // plus one shares no bit with itself (31 & 32 is 0), while a gap leaves one: mask 5 gives 5 & 6
  // = 4 and is refused. An empty mask is valid and reads as 0.
  static std::optional<Channel> of(std::uint32_t mask) {
    Channel c;
    c.mask = mask;
    if (mask == 0) return c;
    c.shift = std::countr_zero(mask);
    c.top = mask >> c.shift;
    if ((c.top & (c.top + 1)) != 0) return std::nullopt;  // the field's bits must lie together
    return c;
  }
  std::uint8_t operator()(std::uint32_t pixel) const {
    if (mask == 0) return 0;
    // Held in 64 bits because a wide field times 255 overflows 32. Adding half of top rounds to
    // nearest: 16 in a 5-bit field gives (4080 + 15) / 31 = 132.
    const std::uint64_t value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>((value * 255 + top / 2) / top);
  }
};

struct Header {
  std::uint32_t infoBytes = 0;
  // Sizes are kept in 64 bits so that the lowest 32-bit height can be negated without overflow.
  std::int64_t width = 0;
  std::int64_t height = 0;  // rows; stored top row first when the field is negative
  bool topDown = false;
  unsigned bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;
  std::uint32_t statedOffset = 0;
};

// Bytes of one stored row: padded to a multiple of 4.
std::uint64_t rowBytes(std::uint64_t width, unsigned bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

class BmpReader {
 public:
  BmpReader(std::span<const std::uint8_t> bytes, const Header& header, std::uint64_t pixelStart)
      : bytes_(bytes), h_(header), start_(pixelStart), stride_(rowBytes(static_cast<std::uint64_t>(header.width),
                                                                        header.bitsPerPixel)) {}

  // The stored row that holds picture row y (from the top).
  const std::uint8_t* storedRow(int y) const {
    // Bottom-up files store the last picture row first: with 10 rows, picture row 0 is stored row
    // 9.
    const std::uint64_t stored = h_.topDown ? static_cast<std::uint64_t>(y) : static_cast<std::uint64_t>(h_.height - 1 - y);
    return bytes_.data() + start_ + stored * stride_;
  }

  Image palette(std::span<const std::array<std::uint8_t, 3>> colours) const {
    Image image(static_cast<int>(h_.width), static_cast<int>(h_.height));
    const unsigned bits = h_.bitsPerPixel;
    const unsigned perByte = 8 / bits;
    const unsigned indexMask = (1u << bits) - 1;
    for (int y = 0; y < image.height; ++y) {
      const std::uint8_t* row = storedRow(y);
      for (int x = 0; x < image.width; ++x) {
        // The leftmost pixel sits in the highest bits of its byte: at 4 bits, x = 0 shifts by 4
        // and x = 1 by 0; at 1 bit, x = 0 shifts by 7.
        const unsigned shift = 8 - bits * (1 + static_cast<unsigned>(x) % perByte);
        const unsigned index = (row[static_cast<unsigned>(x) / perByte] >> shift) & indexMask;
        std::uint8_t* out = image.pixel(x, y);
        // An index past the colour table has no colour of its own: black.
        if (index < colours.size()) std::copy(colours[index].begin(), colours[index].end(), out);
      }
    }
    return image;
  }

  Image bgr() const {
    Image image(static_cast<int>(h_.width), static_cast<int>(h_.height));
    for (int y = 0; y < image.height; ++y) {
      const std::uint8_t* row = storedRow(y);
      for (int x = 0; x < image.width; ++x, row += 3) {
        std::uint8_t* out = image.pixel(x, y);
        // The file stores blue, green, red; the image takes red first.
        out[0] = row[2];
        out[1] = row[1];
        out[2] = row[0];
      }
    }
    return image;
  }

  Image bitFields(const Channel& red, const Channel& green, const Channel& blue, const Channel& alpha) const {
    const bool wide = h_.bitsPerPixel == 32;
    auto pixelAt = [&](const std::uint8_t* row, int x) {
      return wide ? le32(row + 4 * static_cast<std::size_t>(x)) : le16(row + 2 * static_cast<std::size_t>(x));
    };
    // Many writers leave the alpha of every pixel 0 where they mean "no alpha": such a picture
    // is opaque, not black.
    bool anyAlpha = false;
    Image image(static_cast<int>(h_.width), static_cast<int>(h_.height));
    if (alpha.mask != 0) {
      // A first pass that stops at the first non-zero alpha. It must finish before any pixel is
      // written, because the answer applies to the whole picture: one such pixel makes alpha count
      // everywhere.
      for (int y = 0; y < image.height && !anyAlpha; ++y) {
        const std::uint8_t* row = storedRow(y);
        for (int x = 0; x < image.width && !anyAlpha; ++x) anyAlpha = (pixelAt(row, x) & alpha.mask) != 0;
      }
    }
    for (int y = 0; y < image.height; ++y) {
      const std::uint8_t* row = storedRow(y);
      for (int x = 0; x < image.width; ++x) {
        const std::uint32_t p = pixelAt(row, x);
        const unsigned a = anyAlpha ? alpha(p) : 255;
        std::uint8_t* out = image.pixel(x, y);
        out[0] = overBlack(red(p), a);
        out[1] = overBlack(green(p), a);
        out[2] = overBlack(blue(p), a);
      }
    }
    return image;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  // Held by reference, so the header must outlive the reader.
  const Header& h_;
  std::uint64_t start_;
  std::uint64_t stride_;
};

std::string truncatedRows(std::uint64_t needed, std::uint64_t have) {
  return "truncated BMP: its pixels need " + std::to_string(needed) + " bytes, the file has " + std::to_string(have);
}

}  // namespace

Decoded decodeBmp(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
  const std::uint64_t size = bytes.size();
  // Four bytes beyond the file header are required because the information header's size, at
  // offset 14, is read before the rest is known to exist.
  if (size < kFileHeaderBytes + 4 || wordAt(bytes, 0) != ('B' | 'M' << 8)) return refused("not a BMP picture");
  Header h;
  h.statedOffset = longAt(bytes, 10);
  h.infoBytes = longAt(bytes, 14);
  // Tested before the full header length, so that a short file with the old header is refused for
  // its kind and not as truncated.
  if (h.infoBytes < kInfoHeaderBytes) return refused("BMP with the old OS/2 header is not supported");
  if (size < kFileHeaderBytes + kInfoHeaderBytes) return refused("truncated BMP: the file ends inside its header");
  h.width = static_cast<std::int32_t>(longAt(bytes, 18));
  // Goes through a signed 32-bit type to recover the sign: a negative height means the top row is
  // stored first.
  const std::int64_t heightField = static_cast<std::int32_t>(longAt(bytes, 22));
  h.topDown = heightField < 0;
  h.height = h.topDown ? -heightField : heightField;
  h.bitsPerPixel = wordAt(bytes, 28);
  h.compression = longAt(bytes, 30);
  h.coloursUsed = longAt(bytes, 46);
  if (h.width <= 0 || h.height == 0)
    return refused("damaged BMP: it says " + std::to_string(h.width) + " x " + std::to_string(heightField) + " pixels");
  // Both sides are at most 2^31, so the product fits 64 bits. Checked here, before any image is
  // allocated.
  if (static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.height) > limits.maxPixels)
    return refused(tooManyPixels(static_cast<std::uint64_t>(h.width), static_cast<std::uint64_t>(h.height), limits));

  const unsigned bpp = h.bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return refused("BMP of " + std::to_string(bpp) + " bits per pixel is not supported");
  const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
  // Bit fields pass only at 16 and 32 bits; at 1, 4 or 8 bits anything but uncompressed is
  // refused.
  if (bpp != 24 && h.compression != kUncompressed && !(fields && (bpp == 16 || bpp == 32)))
    return refused(h.compression == 1 || h.compression == 2 ? std::string("compressed (RLE) BMP is not supported")
                                                            : "BMP of compression " + std::to_string(h.compression) +
                                                                  " is not supported");

  // Row padding counts too: 5 pixels of 24 bits take 15 bytes but are stored as 16.
  const std::uint64_t rows = rowBytes(static_cast<std::uint64_t>(h.width), bpp) * static_cast<std::uint64_t>(h.height);
  std::uint64_t start = h.statedOffset;
  if (bpp == 24) {
    // The order of the tests matters: start <= size comes before size - start, which would
    // otherwise wrap to a huge unsigned number and seem to fit.
    if (!(start >= kScreensPixelStart && start <= size && size - start >= rows)) start = kScreensPixelStart;
  } else if (start < kFileHeaderBytes + h.infoBytes) {
    return refused("damaged BMP: its pixels would start inside its header");
  }
  // Covers every depth, including a 24-bit start that fell back to 54. The reader relies on this
  // check for all its row pointers.
  if (start > size || size - start < rows) return refused(truncatedRows(rows, start > size ? 0 : size - start));
  const BmpReader reader(bytes, h, start);

  Decoded result;
  result.format = PictureFormat::Bmp;
  if (bpp == 24) {
    result.image = reader.bgr();
  } else if (bpp <= 8) {
    const std::uint64_t tableAt = kFileHeaderBytes + h.infoBytes;
    // Zero colours used means a full table, 256 entries at 8 bits; a larger count than the depth
    // can index is cut to that.
    std::uint64_t count = h.coloursUsed == 0 ? 1u << bpp : std::min<std::uint64_t>(h.coloursUsed, 1u << bpp);
    if (tableAt > size) count = 0;
    // Entries take 4 bytes each, so a table cut short by the end of the file yields just its whole
    // entries.
    count = std::min(count, (size - std::min(tableAt, size)) / 4);
    std::vector<std::array<std::uint8_t, 3>> colours(count);
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint8_t* entry = bytes.data() + tableAt + 4 * i;
      colours[i] = {entry[2], entry[1], entry[0]};
    }
    result.image = reader.palette(colours);
  } else {
    // Masks for files that state none: 5 bits a colour at 16 bits, leaving the top bit unused, and
    // 8 bits a colour at 32, with alpha in the top byte.
    std::uint32_t red = bpp == 16 ? 0x7C00 : 0xFF0000, green = bpp == 16 ? 0x03E0 : 0xFF00, blue = bpp == 16 ? 0x1F : 0xFF;
    std::uint32_t alpha = bpp == 32 ? 0xFF000000 : 0;
    if (fields) {
      // The masks follow the 40-byte header, where larger headers keep them too.
      const bool alphaMask = h.compression == kAlphaBitFields || h.infoBytes >= 56;
      // Three masks end at byte 66 and a fourth at byte 70; the file must reach that far before
      // they are read.
      if (size < kFileHeaderBytes + kInfoHeaderBytes + (alphaMask ? 16 : 12))
        return refused("truncated BMP: the file ends inside its colour masks");
      red = longAt(bytes, 54);
      green = longAt(bytes, 58);
      blue = longAt(bytes, 62);
      alpha = alphaMask ? longAt(bytes, 66) : 0;
    }
    const auto r = Channel::of(red), g = Channel::of(green), b = Channel::of(blue), a = Channel::of(alpha);
    if (!r || !g || !b || !a) return refused("damaged BMP: a colour mask whose bits are not together");
    result.image = reader.bitFields(*r, *g, *b, *a);
  }
  return result;
}

}  // namespace cascata::img
