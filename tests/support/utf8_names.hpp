#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace cascata::test_support {

// File names in UTF-8, the form a Linux shell lists them in, on every system: a test says
// "ação.wav" and means the file a user sees under that name.
inline std::filesystem::path pathOfUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8Of(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

inline std::set<std::string> utf8NamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(utf8Of(entry.path().filename()));
  return names;
}

}  // namespace cascata::test_support
