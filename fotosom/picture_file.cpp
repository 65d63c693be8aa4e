/*
 * Takes a BMP picture from disk in two separate openings. The first reads just the header and
 * classifies it; the second reads the pixel rows into the amplitude grid while drawing them. The
 * size found by the first sets the row length and row count of the second, so only an accepted
 * picture may go on to it.
 */
#include "fotosom/picture_file.hpp"

#include <array>
#include <vector>

#include "platform/pc.hpp"
#include "platform/runtime/dos_names.hpp"
#include "platform/runtime/file.hpp"

namespace cascata::fotosom {

CheckedPicture checkPicture(Pc& pc, const std::string& fileName) {
  pc.graphics.setFillStyle(gfx::FillPattern::Solid, 0);
  pc.graphics.bar(261, 31, 608, 209);
  // A name DOS refused opened nothing there.
  if (rt::dosRefusesName(fileName, rt::Slashes::BetweenFolders)) return {};
  rt::File file(pc.runtime, fileName, 1);
  if (file.tryOpenRead() != rt::IoResult::Ok) return {};
  file.setFailureNote("the picture is shorter than a BMP header");
  std::array<std::uint8_t, kBmpHeaderBytes> bytes{};
  file.read(bytes.data(), bytes.size());
  file.close();
  const BmpHeader header = parseBmpHeader(bytes);
  return {classifyPicture(header), header.width, header.height};
}

int readPicture(Pc& pc, const std::string& fileName, const CheckedPicture& picture, AmplitudeGrid& grid, int x0,
                int y0) {
  rt::File file(pc.runtime, fileName, 1);
  file.openRead();
  file.setFailureNote("the picture is shorter than its header says");
  std::array<std::uint8_t, kBmpHeaderBytes> headerBytes{};
  file.read(headerBytes.data(), headerBytes.size());
  // The header is read again for this offset alone, since CheckedPicture carries only the verdict
  // and the size.
  const std::uint32_t statedOffset = parseBmpHeader(headerBytes).pixelDataOffset;
  file.seek(pixelDataStart(statedOffset, picture.width, picture.height, file.size()));

  grid.clear();
  grid.width = picture.width;
  grid.height = picture.height;
  std::vector<std::uint8_t> row(bmpRowBytes(picture.width));
  // Stays 0 when no row has a positive sum, a value PictureSynthesizer::prepare does not take as
  // its limit.
  int largestRowSum = 0;
  for (int r = 1; r <= picture.height; ++r) {
    file.read(row.data(), row.size());
    const int rowSum = decodePixelRow(row, picture.width, r, grid,
                                      [&](int c, int colour) { pc.graphics.putPixel(x0 + c, y0 - r, colour); });
    largestRowSum = std::max(largestRowSum, rowSum);
  }
  file.close();
  return largestRowSum;
}

}  // namespace cascata::fotosom
