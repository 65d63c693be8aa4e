#pragma once
#include <cstdint>
#include <string>

namespace cascata::gfx {
class Graphics;
}

namespace cascata::politon {

// "Aguarde", how many bytes are being made, and the names of the two displays.
void drawGenerationLabels(gfx::Graphics& graphics, std::int32_t soundBytes);
// The file being written (only when there is one).
void drawRecordingLabel(gfx::Graphics& graphics, const std::string& fileName);

}  // namespace cascata::politon
