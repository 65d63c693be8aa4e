/*
 * Finds which way up a camera held its picture and copies the pixels into upright order.
 * exifOrientation walks the first directory of the TIFF data inside the Exif block, asking
 * TiffReader whether bytes exist before reading them, and answers 1 as soon as something does not
 * fit. Its answer goes to upright, which leaves the picture alone for values outside 2 to 8.
 */
#include "platform/images/orientation.hpp"

#include <algorithm>
#include <utility>

namespace cascata::img {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

class TiffReader {
 public:
  // One letter settles the byte order here; exifOrientation checks both letters before it relies
  // on a number read.
  explicit TiffReader(std::span<const std::uint8_t> tiff) : tiff_(tiff), intel_(tiff.size() >= 2 && tiff[0] == 'I') {}

  // Subtracts instead of adding, so a huge offset cannot wrap round. word and longWord check
  // nothing themselves: ask here first.
  bool has(std::uint64_t at, std::uint64_t bytes) const { return at <= tiff_.size() && tiff_.size() - at >= bytes; }
  std::uint32_t word(std::uint64_t at) const {
    const std::uint8_t a = tiff_[at], b = tiff_[at + 1];
    return intel_ ? static_cast<std::uint32_t>(a | b << 8) : static_cast<std::uint32_t>(a << 8 | b);
  }
  std::uint32_t longWord(std::uint64_t at) const {
    return intel_ ? word(at) | word(at + 2) << 16 : word(at) << 16 | word(at + 2);
  }

 private:
  std::span<const std::uint8_t> tiff_;
  bool intel_;
};

}  // namespace

int exifOrientation(std::span<const std::uint8_t> app1) {
  constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  if (app1.size() < sizeof kExif || !std::equal(std::begin(kExif), std::end(kExif), app1.begin())) return 1;
  const auto tiff = app1.subspan(sizeof kExif);
  const TiffReader r(tiff);
  if (!r.has(0, 8)) return 1;
  const bool intel = tiff[0] == 'I' && tiff[1] == 'I', motorola = tiff[0] == 'M' && tiff[1] == 'M';
  if (!(intel || motorola) || r.word(2) != 42) return 1;
  const std::uint64_t ifd = r.longWord(4);
  if (!r.has(ifd, 2)) return 1;
  const std::uint32_t entries = r.word(ifd);
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint64_t entry = ifd + 2 + 12ull * i;
    // The count of entries is the file's own claim, up to 65535, so the walk also ends where the
    // bytes do.
    if (!r.has(entry, 12)) return 1;
    if (r.word(entry) != kOrientationTag) continue;
    // A short fills the first two of the value's four bytes in either byte order; longWord would
    // read a Motorola 6 as 6 x 65536.
    const std::uint32_t value = r.word(entry + 8);
    return r.word(entry + 2) == kShortType && value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

Image upright(Image image, int orientation) {
  if (orientation < 2 || orientation > 8) return image;
  const int w = image.width, h = image.height;
  const bool turned = orientation >= 5;  // a quarter turn: width and height change places
  Image out(turned ? h : w, turned ? w : h);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // Works backwards, from each new pixel to the old one it shows. For a 32 x 16 picture with
      // orientation 6, the new (0, 0) comes from the old (0, 15), the bottom left corner.
      int sx = x, sy = y;
      switch (orientation) {
        case 2: sx = w - 1 - x; break;                   // mirrored left to right
        case 3: sx = w - 1 - x, sy = h - 1 - y; break;   // upside down
        case 4: sy = h - 1 - y; break;                   // mirrored top to bottom
        case 5: sx = y, sy = x; break;                   // mirrored along the diagonal
        case 6: sx = y, sy = h - 1 - x; break;           // to be turned a quarter clockwise
        case 7: sx = w - 1 - y, sy = h - 1 - x; break;   // mirrored along the other diagonal
        case 8: sx = w - 1 - y, sy = x; break;           // to be turned a quarter anticlockwise
      }
      std::copy_n(image.pixel(sx, sy), 3, out.pixel(x, y));
    }
  return out;
}

}  // namespace cascata::img
