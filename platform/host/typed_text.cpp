#include "platform/host/typed_text.hpp"

#include "platform/runtime/code_page_850.hpp"

namespace cascata::host {

namespace {
constexpr std::uint8_t kNoBreakSpace = 0xFF;
}  // namespace

std::vector<std::uint8_t> cp850FromUtf8(std::string_view utf8) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t character = rt::nextUtf8Character(utf8, at);
    // A no-break space is no key of its own: it would type a blank that no blank test sees.
    if (const std::optional<std::uint8_t> byte = rt::cp850OfUnicode(character); byte && *byte != kNoBreakSpace)
      bytes.push_back(*byte);
  }
  return bytes;
}

}  // namespace cascata::host
