/*
 * Draws the fixed texts of the generation screen, each with its own place, colour and size. Both
 * entry points set the justification first, because label relies on it and changes only colour and
 * text style.
 */
#include "politon/generation_screen.hpp"

#include <string_view>

#include "platform/graphics/graphics.hpp"

namespace cascata::politon {

namespace {
void label(gfx::Graphics& graphics, int x, int y, int colour, int size, std::string_view text) {
  graphics.setColour(colour);
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, size);
  graphics.outTextAt(x, y, text);
}
}  // namespace

// With left and bottom justification, x and y give the lower left corner of each text.
void drawGenerationLabels(gfx::Graphics& graphics, std::int32_t soundBytes) {
  graphics.setTextJustify(gfx::HorizontalJustify::Left, gfx::VerticalJustify::Bottom);
  label(graphics, 340, 40, 11, 8, "Aguarde ! ...");
  label(graphics, 340, 74, 14, 6, "Gerando " + std::to_string(soundBytes) + " bytes.");
  label(graphics, 20, 293, 10, 6, " Forma");
  label(graphics, 20, 308, 10, 6, "de onda:");
  label(graphics, 20, 65, 10, 6, "espectrograma:");
}

void drawRecordingLabel(gfx::Graphics& graphics, const std::string& fileName) {
  graphics.setTextJustify(gfx::HorizontalJustify::Left, gfx::VerticalJustify::Bottom);
  label(graphics, 340, 98, 10, 6, "Gravando: " + fileName);
}

}  // namespace cascata::politon
