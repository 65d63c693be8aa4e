#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "preview/picture.hpp"

namespace cascata::preview {

// The picture as PNG bytes, by libpng; compressed for speed rather than size, as a preview is
// looked at and thrown away.
std::vector<std::uint8_t> encodePng(const Picture& picture);

// Writes the PNG in place of the file only once it is whole: false with one line naming the
// file and the reason, the old file (or none) left as it was.
bool writePngFile(const std::filesystem::path& path, const Picture& picture, std::string& error);

}  // namespace cascata::preview
