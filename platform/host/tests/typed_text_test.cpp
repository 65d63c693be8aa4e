#include "platform/host/typed_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/code_page_850.hpp"

namespace cascata::host {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TypedText, AccentedLettersBecomeTheirCodePage850Bytes) {
  struct Case {
    const char* utf8;
    Bytes cp850;
  };
  const Case cases[] = {
      {"PX0AAA", {'P', 'X', '0', 'A', 'A', 'A'}},
      {"\xC3\xA9\xC3\xA7\xC3\xA3", {0x82, 0x87, 0xC6}},                       // é ç ã
      {"S\xC3\xA3o Jos\xC3\xA9", {'S', 0xC6, 'o', ' ', 'J', 'o', 's', 0x82}},  // São José
      {"\xC3\x87\xC3\x95\xC3\x91\xC3\x9C", {0x80, 0xE5, 0xA5, 0x9A}},          // Ç Õ Ñ Ü
      {"\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", {0xC9, 0xCD, 0xBB}},            // box drawing
      {"\xE2\x82\xAC 5", {' ', '5'}},                                          // no euro in 850
      {"a\xC3", {'a'}},                                                        // cut sequence
      {"\xA9x", {'x'}},                                                        // stray byte
      {"\t\x7F\xC2\xA0\xE2\x98\xBA", {}},  // controls, the no-break space, a lower-code picture
  };
  for (const Case& c : cases) EXPECT_EQ(cp850FromUtf8(c.utf8), c.cp850) << c.utf8;
}

TEST(TypedText, EveryCharacterOfTheUpperHalfCanBeTyped) {
  for (int byte = 128; byte < 255; ++byte) {
    if (byte == 0xF0) continue;  // the soft hyphen shows, and so types, as a plain hyphen
    std::string utf8;
    rt::appendUtf8(utf8, rt::unicodeOfCp850(static_cast<std::uint8_t>(byte)));
    EXPECT_EQ(cp850FromUtf8(utf8), Bytes{static_cast<std::uint8_t>(byte)}) << byte;
  }
}

}  // namespace
}  // namespace cascata::host
