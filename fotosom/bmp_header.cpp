/*
 * Reads the needed fields out of the 54 raw header bytes, decides from them whether the picture
 * can be converted, and works out where its rows lie in the file.
 */
#include "fotosom/bmp_header.hpp"

namespace cascata::fotosom {

namespace {
std::uint32_t longAt(std::span<const std::uint8_t, kBmpHeaderBytes> bytes, std::size_t offset) {
  // The top byte is cast before its shift because a value of 128 or more moved up 24 places would
  // not fit in an int.
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}
}  // namespace

BmpHeader parseBmpHeader(std::span<const std::uint8_t, kBmpHeaderBytes> bytes) {
  BmpHeader header;
  header.signatureIsBm = bytes[0] == 'B' && bytes[1] == 'M';
  header.pixelDataOffset = longAt(bytes, 10);
  header.width = static_cast<std::int32_t>(longAt(bytes, 18));
  header.height = static_cast<std::int32_t>(longAt(bytes, 22));
  header.bitsPerPixel = static_cast<std::uint16_t>(bytes[28] | bytes[29] << 8);
  return header;
}

PictureCheck classifyPicture(const BmpHeader& header) {
  if (!header.signatureIsBm || header.bitsPerPixel != 24) return PictureCheck::NotBmp24;
  if (header.width > kMaxWidth || header.height > kMaxHeight) return PictureCheck::TooLarge;
  // A negative height also ends here as too short, and a negative width as too narrow below.
  if (header.height < kMinHeight) return PictureCheck::TooShort;
  if (header.width < kMinWidth) return PictureCheck::TooNarrow;
  return PictureCheck::Accepted;
}

// The remainder of width by 4 is exactly the padding: for 81 pixels, 243 + 1 = 244 bytes.
std::size_t bmpRowBytes(int width) { return 3 * static_cast<std::size_t>(width) + static_cast<std::size_t>(width % 4); }

std::uint64_t pixelDataStart(std::uint32_t statedOffset, int width, int height, std::uint64_t fileBytes) {
  const std::uint64_t rowsBytes = bmpRowBytes(width) * static_cast<std::uint64_t>(height);
  const std::uint64_t stated = statedOffset;
  // The offset is compared with the file size before the subtraction, which is unsigned and would
  // otherwise wrap to a huge number and pass.
  if (stated >= kBmpHeaderBytes && stated <= fileBytes && fileBytes - stated >= rowsBytes) return stated;
  return kBmpHeaderBytes;
}

}  // namespace cascata::fotosom
