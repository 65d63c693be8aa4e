#include "platform/runtime/host_names.hpp"

#include <algorithm>
#include <system_error>

#include "platform/runtime/code_page_850.hpp"

namespace cascata::rt {

namespace {

namespace fs = std::filesystem;

std::u8string asU8(const std::string& utf8) { return {utf8.begin(), utf8.end()}; }

// The host name in UTF-8; none when Windows holds a name that is no Unicode (a lone surrogate).
std::optional<std::string> utf8Of(const fs::path& hostPath) {
  try {
    const std::u8string utf8 = hostPath.u8string();
    return std::string(utf8.begin(), utf8.end());
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

}  // namespace

fs::path hostPathOf(std::string_view dosName) {
  std::string utf8 = utf8OfCp850(dosName);
#ifndef _WIN32
  // A DOS program's folders are apart by backslashes, which Linux takes as part of a name.
  std::ranges::replace(utf8, '\\', '/');
#endif
  return fs::path(asU8(utf8));
}

std::string dosNameOf(const fs::path& hostPath) {
  const std::optional<std::string> utf8 = utf8Of(hostPath);
  return utf8 ? *cp850OfUtf8(*utf8, '?') : std::string(hostPath.native().size(), '?');
}

std::optional<std::string> exactDosNameOf(const fs::path& hostPath) {
  const std::optional<std::string> utf8 = utf8Of(hostPath);
  return utf8 ? cp850OfUtf8(*utf8, std::nullopt) : std::nullopt;
}

}  // namespace cascata::rt
