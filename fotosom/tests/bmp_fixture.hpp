#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace cascata::fotosom::testing {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
};

// How a test picture file is written: a plain 24-bit BMP unless told otherwise.
struct BmpOptions {
  std::uint16_t bitsPerPixel = 24;
  bool topDown = false;                // negative height, rows top first
  std::uint32_t infoHeaderBytes = 40;  // 108 or 124 as newer editors write
  bool badSignature = false;
  std::size_t cutBytes = 0;  // bytes missing at the end
};

// pixel(x, y) with x from 0 at the left, y from 0 at the top.
inline std::vector<std::uint8_t> bmpBytes(int width, int height, const std::function<Rgb(int, int)>& pixel,
                                          const BmpOptions& options = {}) {
  std::vector<std::uint8_t> bytes;
  auto put16 = [&](std::uint32_t v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(width) + width % 4;
  const std::uint32_t offset = 14 + options.infoHeaderBytes;
  bytes.push_back(options.badSignature ? 'M' : 'B');
  bytes.push_back(options.badSignature ? 'Z' : 'M');
  put32(static_cast<std::uint32_t>(offset + rowBytes * height));
  put32(0);
  put32(offset);
  put32(options.infoHeaderBytes);
  put32(static_cast<std::uint32_t>(width));
  put32(static_cast<std::uint32_t>(options.topDown ? -height : height));
  put16(1);
  put16(options.bitsPerPixel);
  while (bytes.size() < offset) bytes.push_back(0);
  for (int stored = 0; stored < height; ++stored) {
    const int y = options.topDown ? stored : height - 1 - stored;
    for (int x = 0; x < width; ++x) {
      const Rgb rgb = pixel(x, y);
      bytes.insert(bytes.end(), {rgb.blue, rgb.green, rgb.red});
    }
    bytes.insert(bytes.end(), width % 4, 0xEE);  // filler that would show if it were read as a pixel
  }
  bytes.resize(bytes.size() - std::min(options.cutBytes, bytes.size()));
  return bytes;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeBmp(const std::filesystem::path& path, int width, int height, const std::function<Rgb(int, int)>& pixel,
                     const BmpOptions& options = {}) {
  writeFile(path, bmpBytes(width, height, pixel, options));
}

inline Rgb grey(int level) {
  const auto v = static_cast<std::uint8_t>(level);
  return {v, v, v};
}

}  // namespace cascata::fotosom::testing
