#pragma once
#include <string>

#include "platform/host/window/render.hpp"

namespace cascata::host {

// Writes an image as an 8-bit RGB PNG; false with the reason when the file cannot be written.
bool writePng(const std::string& path, const RgbImage& image, std::string& error);

// A PNG of what the screen shows now.
bool writeScreenshot(const gfx::Screen& screen, const std::string& path, std::string& error);

}  // namespace cascata::host
