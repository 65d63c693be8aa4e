// Every picture the decoders refuse gives one line of reason: truncated, damaged, too large
// (a decompression bomb among them, refused before its pixels are allocated), not a picture.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "platform/images/decode.hpp"
#include "platform/images/tests/picture_files.hpp"

namespace cascata::img {
namespace {

using namespace test;

// Works on its own copy, so the whole file stays usable for the next case. keep must not exceed
// the size, since resize would then add zero bytes instead of cutting.
Bytes cut(Bytes bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// Overwrites four bytes that must already be there, highest first, as PNG stores its numbers:
// 100000 becomes 00 01 86 A0.
void putBigEndian(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A PNG chunk with its length and check sum.
void appendChunk(Bytes& png, const char* type, const Bytes& data) {
  const std::size_t at = png.size();
  png.resize(at + 4);
  putBigEndian(png, at, static_cast<std::uint32_t>(data.size()));
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  png.resize(png.size() + 4);
  // The sum covers the type and the data but not the length, hence the start at + 4 and the 4
  // added to the size. The room for the sum is already appended, but lies past the bytes counted.
  const uLong crc = crc32(0, png.data() + at + 4, static_cast<uInt>(4 + data.size()));
  putBigEndian(png, png.size() - 4, static_cast<std::uint32_t>(crc));
}

// A real bomb: a grey 1-bit PNG of 20000 x 20000 pixels, all black, in a few tens of KB.
Bytes pngBomb() {
  constexpr std::uint32_t kSide = 20000;
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes header(13);
  putBigEndian(header, 0, kSide);
  putBigEndian(header, 4, kSide);
  header[8] = 1;  // bit depth; colour type 0, grey
  appendChunk(png, "IHDR", header);
  // A row takes 1 + 20000 / 8 = 2501 bytes, so 50020000 bytes go into the compressor. The side
  // must stay a multiple of 8, or the last pixels of a row would lack their byte.
  const Bytes rows(static_cast<std::size_t>(kSide) * (1 + kSide / 8));  // filter byte 0 and black pixels
  // compressBound gives the worst case, as compress2 needs the room beforehand. compress2 then
  // puts the true length into packedSize, and the second resize drops the unused tail, which would
  // otherwise end up in the chunk.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  Bytes packed(packedSize);
  compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9);
  packed.resize(packedSize);
  appendChunk(png, "IDAT", packed);
  appendChunk(png, "IEND", {});
  return png;
}

// The index of the first byte of a JPEG marker segment (FF xx).
std::size_t jpegMarker(const Bytes& jpeg, std::uint8_t marker) {
  // Written as i + 1 < size because size - 1 would wrap to a huge number for an empty file.
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
  // Marks the test as failed but lets it run on, with 0 standing in for the index.
  ADD_FAILURE() << "no marker " << int{marker};
  return 0;
}

// Rewrites the size in the baseline frame header (FF C0). After the marker come two bytes of
// length and one of precision, then height before width, 16 bits each, so 65535 is the largest
// side: 60000 is stored as EA 60. A progressive file has another frame marker (FF C2) and would
// not do here.
Bytes withJpegSize(Bytes jpeg, unsigned width, unsigned height) {
  const std::size_t sof = jpegMarker(jpeg, 0xC0);
  jpeg[sof + 5] = static_cast<std::uint8_t>(height >> 8);
  jpeg[sof + 6] = static_cast<std::uint8_t>(height);
  jpeg[sof + 7] = static_cast<std::uint8_t>(width >> 8);
  jpeg[sof + 8] = static_cast<std::uint8_t>(width);
  return jpeg;
}

// At 40 x 30 a row is 120 bytes, already a multiple of four and so without filler: the 3600 bytes
// of pixels that the truncation case expects.
Bytes bmp24(int width, int height) {
  const RgbaPicture p = manyColours(width, height);
  return bmpFile(width, height, {}, [&](int x, int y) { return bgrValue(p.at(x, y)); });
}

// Gives back the changed copy, so calls can be nested to alter two fields of one file, as the case
// with a huge width and height does.
Bytes withLong(Bytes bytes, std::size_t at, std::uint32_t value) {
  putLong(bytes, at, value);
  return bytes;
}

// Cases that only need a byte to differ pass the old one XORed with a non-zero value, which
// changes it whatever it was.
Bytes withByte(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

// The reasons are compared word for word, including the parts that libpng and libjpeg phrase
// themselves, so a library that words an error differently fails this test too. Each damaged file
// is made from a good one by a small change, which keeps the rest of it from being refused for
// another reason.
TEST(BadInput, EachRefusedPictureSaysWhyInOneLine) {
  const Bytes png = pngFile(manyColours(40, 30), {.colourType = 2});
  const Bytes jpeg = jpegFile(smooth(40, 30), {.quality = 90});
  const Bytes progressive = jpegFile(smooth(40, 30), {.quality = 90, .progressive = true});
  const Bytes bmp = bmp24(40, 30);
  const std::size_t firstIdat = 8 + 25;  // signature, then IHDR's 25 bytes
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  // The places changed in the BMP cases are header fields: 14 the size of the info header, 18 the
  // width, 22 the height, 28 the bits per pixel, 30 the compression. In the JPEG case, 4 past the
  // frame marker is the precision. The mask 0xF00F is broken by the eight clear bits in its
  // middle.
  const Case cases[] = {
      {"empty", {}, "the file is empty"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG, JPEG or BMP picture"},
      {"gif", gif, "a GIF picture; only PNG, JPEG and BMP are read"},
      {"png cut inside its pixels", cut(png, png.size() / 2), "truncated PNG"},
      {"png cut inside its header", cut(png, 20), "truncated PNG"},
      {"png with a byte of its pixels changed", withByte(png, firstIdat + 20, png[firstIdat + 20] ^ 0x55),
       "damaged PNG: IDAT: invalid code -- missing end-of-block"},
      {"png whose header fails its check sum", withByte(png, 29, png[29] ^ 0xFF), "damaged PNG: IHDR: CRC error"},
      {"png of 100000 x 100000 pixels",
       [&] {
         Bytes b = png;
         // Width and height sit at 16 and 20, after the signature's 8 bytes and the chunk's length
         // and type.
         putBigEndian(b, 16, 100000);
         putBigEndian(b, 20, 100000);
         // The sum is made anew over the 4 type and 13 data bytes from byte 12 on. Otherwise the
         // file would be refused for its check sum, as in the case before, and the size limit
         // would go untested.
         putBigEndian(b, 29, static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17)));
         return b;
       }(),
       "too large: 100000 x 100000 pixels, more than 50000000 in all"},
      {"png bomb", pngBomb(), "too large: 20000 x 20000 pixels, more than 50000000 in all"},
      {"jpeg cut in half", cut(jpeg, jpeg.size() / 2), "truncated JPEG"},
      {"progressive jpeg cut in half", cut(progressive, progressive.size() / 2), "truncated JPEG"},
      {"jpeg cut inside its header", cut(jpeg, 30), "truncated JPEG"},
      {"jpeg of 8 bits given 7", withByte(jpeg, jpegMarker(jpeg, 0xC0) + 4, 7),
       "damaged JPEG: Unsupported JPEG data precision 7"},
      {"jpeg of 60000 x 60000 pixels", withJpegSize(jpeg, 60000, 60000),
       "too large: 60000 x 60000 pixels, more than 50000000 in all"},
      {"bmp cut inside its rows", cut(bmp, bmp.size() - 1), "truncated BMP: its pixels need 3600 bytes, the file has 3599"},
      {"bmp cut inside its header", cut(bmp, 30), "truncated BMP: the file ends inside its header"},
      {"bmp of 100000 x 100000 pixels", withLong(withLong(bmp, 18, 100000), 22, 100000),
       "too large: 100000 x 100000 pixels, more than 50000000 in all"},
      {"bmp of no width", withLong(bmp, 18, 0), "damaged BMP: it says 0 x 30 pixels"},
      {"bmp of the OS/2 kind", withLong(bmp, 14, 12), "BMP with the old OS/2 header is not supported"},
      {"bmp of 2 bits per pixel", withByte(bmp, 28, 2), "BMP of 2 bits per pixel is not supported"},
      {"bmp in run lengths", withLong(withByte(bmp, 28, 8), 30, 1), "compressed (RLE) BMP is not supported"},
      {"bmp with a broken colour mask",
       bmpFile(4, 4, {.bitsPerPixel = 16, .compression = 3, .masks = {0xF00F, 0x0FF0, 0}}, [](int, int) { return 0u; }),
       "damaged BMP: a colour mask whose bits are not together"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded decoded = decodePicture(c.bytes);
    EXPECT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.refusal, c.reason);
  }
}

// These refusals come from reading the path, before any decoder has a say. The folder made here is
// itself one of the cases.
TEST(BadInput, FilesThatAreNoPictureFiles) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "images_bad_input";
  std::filesystem::create_directories(folder);
  const auto big = folder / "big.bmp";
  // The unnamed stream closes at the end of this statement, so all 2048 bytes are written before
  // the file is read. They are no picture either: the expected reason shows that the file's size
  // is judged before its contents.
  std::ofstream(big, std::ios::binary) << std::string(2048, 'x');
  struct Case {
    std::filesystem::path path;
    DecodeLimits limits;
    const char* reason;
  };
  const Case cases[] = {
      {folder / "absent.png", {}, "no such file"},
      {folder, {}, "a folder, not a picture"},
      {big, {.maxPixels = 1, .maxFileBytes = 1024}, "the file is larger than 1024 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(readPictureFile(c.path, c.limits).refusal, c.reason);
  }
  // Reached even when a case fails, because EXPECT_EQ does not leave the test.
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace cascata::img
