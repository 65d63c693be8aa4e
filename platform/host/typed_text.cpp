#include "platform/host/typed_text.hpp"

#include "platform/host/terminal/cp850_unicode.hpp"

namespace cascata::host {

namespace {

constexpr std::uint8_t kNoBreakSpace = 0xFF;

// The next character of utf8 from at, moving at past it; 0 for a malformed sequence.
char32_t nextCharacter(std::string_view utf8, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80) return lead;
  const int following = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (following < 0) return 0;
  char32_t character = lead & (0x3F >> following);
  for (int i = 0; i < following; ++i) {
    if (at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80) return 0;
    character = (character << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
  }
  return character;
}

}  // namespace

std::vector<std::uint8_t> cp850FromUtf8(std::string_view utf8) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = nextCharacter(utf8, at);
    if (c >= 32 && c < 127) {
      bytes.push_back(static_cast<std::uint8_t>(c));
      continue;
    }
    if (c < 0xA0) continue;
    // The upper half only: the pictures the lower codes show are never typed.
    for (int byte = 128; byte < kNoBreakSpace; ++byte)
      if (unicodeOfCp850(static_cast<std::uint8_t>(byte)) == c) {
        bytes.push_back(static_cast<std::uint8_t>(byte));
        break;
      }
  }
  return bytes;
}

}  // namespace cascata::host
