/*
 * Converts text between code page 850 and UTF-8, one Unicode character at a time. Decoding reports
 * malformed input as character 0, which the conversion to code page 850 treats like a character
 * the page lacks: replaced, or the whole result refused.
 */
#include "platform/runtime/code_page_850.hpp"

namespace cascata::rt {

std::optional<std::uint8_t> cp850OfUnicode(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<std::uint8_t>(character);
  // Only the upper half is searched, so control characters below 20h, line ends included, find no
  // byte here.
  for (int byte = 0x80; byte <= 0xFF; ++byte)
    if (kCp850Unicode[byte] == character) return static_cast<std::uint8_t>(byte);
  return std::nullopt;
}

void appendUtf8(std::string& out, char32_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    // U+00E9 becomes C3 A9: the top bits give 3, the low six 29h.
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (character >> 18));
    out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

// Needs at < utf8.size(). At least the lead byte is consumed even on failure, so a caller's loop
// always advances.
char32_t nextUtf8Character(std::string_view utf8, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80) return lead;
  const int following = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (following < 0) return 0;
  // Keeps the lead's payload bits: mask 1Fh, 0Fh or 07h for one, two or three following bytes.
  char32_t character = lead & (0x3F >> following);
  for (int i = 0; i < following; ++i) {
    // The offending byte stays unread and is tried as the next lead: E2 82 41 gives one 0, then
    // "A".
    if (at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80) return 0;
    character = (character << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
  }
  return character;
}

std::string utf8OfCp850(std::string_view cp850) {
  std::string utf8;
  utf8.reserve(cp850.size());
  for (char byte : cp850) appendUtf8(utf8, unicodeOfCp850(static_cast<std::uint8_t>(byte)));
  return utf8;
}

std::optional<std::string> cp850OfUtf8(std::string_view utf8, std::optional<char> unknown) {
  std::string cp850;
  cp850.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t character = nextUtf8Character(utf8, at);
    const std::optional<std::uint8_t> byte = character == 0 ? std::nullopt : cp850OfUnicode(character);
    if (byte) {
      cp850 += static_cast<char>(*byte);
    } else if (unknown) {
      // One substitute stands for each failed decode, not for each byte of it.
      cp850 += *unknown;
    } else {
      return std::nullopt;
    }
  }
  return cp850;
}

}  // namespace cascata::rt
