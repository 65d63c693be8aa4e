#pragma once
#include <string>

#include "fotosom/bmp_header.hpp"

namespace cascata::gfx {
class Graphics;
}

namespace cascata::fotosom {

// Colours 1..13 become greys 4..52 (of 63), 14 stays yellow, 15 becomes pure green.
void setGreyPalette(gfx::Graphics& graphics);

// The refusal of a picture in the top-right panel (nothing for an accepted one).
void showCheckResult(gfx::Graphics& graphics, PictureCheck check, const std::string& fileName,
                     const std::string& currentDirectory);

// A picture of nothing but black cannot be brought to a level: nothing is written.
void showAllBlackPicture(gfx::Graphics& graphics, const std::string& fileName);

void showPictureSummary(gfx::Graphics& graphics, const std::string& fileName, int width, int height,
                        const std::string& spectralWidthText, int pixelMs);

}  // namespace cascata::fotosom
