/*
 * Turns a file or a block of bytes into a picture, or into one line of refusal. A file is first
 * checked for kind and size, then read whole and passed on as bytes. The leading bytes choose the
 * PNG, JPEG or BMP decoder, which receives the same limits. Bytes that match none are compared
 * with a few other known signatures, just to word the refusal better.
 */
#include "platform/images/decode.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/images/bmp_decoder.hpp"
#include "platform/images/jpeg_decoder.hpp"
#include "platform/images/png_decoder.hpp"

namespace cascata::img {

namespace {

// The length test comes first and keeps the comparison inside the bytes. Each magic character is
// made unsigned, since a plain char may be negative: 0x89 would then never equal the byte 137. A
// magic containing a zero byte needs an explicit length, as a bare literal would end there.
bool startsWith(std::span<const std::uint8_t> bytes, std::string_view magic, std::size_t at = 0) {
  return bytes.size() >= at + magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                         [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

// Formats a station might try, named so the operator knows what to convert.
std::string notAPicture(std::span<const std::uint8_t> bytes) {
  const char* other = nullptr;
  if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a")) other = "GIF";
  else if (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8)) other = "WebP";
  else if (startsWith(bytes, std::string_view("II*\0", 4)) || startsWith(bytes, std::string_view("MM\0*", 4))) other = "TIFF";
  else if (startsWith(bytes, "ftypheic", 4) || startsWith(bytes, "ftypheix", 4) || startsWith(bytes, "ftypmif1", 4))
    other = "HEIF";
  if (other) return std::string("a ") + other + " picture; only PNG, JPEG and BMP are read";
  return "not a PNG, JPEG or BMP picture";
}

// Whole megabytes are shortened and the rest stay exact: 268435456 gives "256 MB", 1500000 gives
// "1500000 bytes".
std::string byteCount(std::uint64_t bytes) {
  if (bytes >= 1u << 20 && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string_view formatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png: return "PNG";
    case PictureFormat::Jpeg: return "JPEG";
    case PictureFormat::Bmp: break;
  }
  return "BMP";
}

std::string tooManyPixels(std::uint64_t width, std::uint64_t height, const DecodeLimits& limits) {
  return "too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
         std::to_string(limits.maxPixels) + " in all";
}

Decoded decodePicture(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
  if (bytes.empty()) return Decoded::refused("the file is empty");
  if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return decodePng(bytes, limits);
  if (startsWith(bytes, "\xFF\xD8\xFF")) return decodeJpeg(bytes, limits);
  // Two letters are weak evidence, so decodeBmp still has to check the header behind them.
  if (startsWith(bytes, "BM")) return decodeBmp(bytes, limits);
  return Decoded::refused(notAPicture(bytes));
}

Decoded readPictureFile(const std::filesystem::path& path, const DecodeLimits& limits) {
  std::error_code error;
  // This overload does not throw; a failure shows in the returned status, which the next tests
  // examine.
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return Decoded::refused("no such file");
  if (std::filesystem::is_directory(status)) return Decoded::refused("a folder, not a picture");
  if (!std::filesystem::is_regular_file(status)) return Decoded::refused("not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return Decoded::refused("cannot be read: " + error.message());
  // Compared before the buffer is allocated, so an oversized file costs no memory.
  if (size > limits.maxFileBytes)
    return Decoded::refused("the file is larger than " + byteCount(limits.maxFileBytes));
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(size);
  errno = 0;
  // A read that delivers fewer bytes than asked also fails, so a file that shrank after it was
  // measured is refused, not decoded with a tail of zeros.
  if (!file || !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return Decoded::refused(std::string("cannot be read: ") + (errno ? std::strerror(errno) : "read error"));
  return decodePicture(bytes, limits);
}

}  // namespace cascata::img
