#include "assina/id_picture.hpp"

#include "platform/graphics/graphics.hpp"

namespace cascata::assina {

void drawBoldCallSign(gfx::Graphics& graphics, std::string_view callSign) {
  // Six drawings a pixel apart thicken the small font: three pixels wider, one taller.
  constexpr int kOffsets[][2] = {{345, 285}, {346, 285}, {345, 286}, {346, 286}, {347, 285}, {347, 286}};
  graphics.setColour(15);
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 10);
  for (const auto& [x, y] : kOffsets) graphics.outTextAt(x, y, callSign);
}

IdPicture readIdPicture(const gfx::Graphics& graphics) {
  IdPicture picture;
  for (int row = 1; row <= kPictureRows; ++row)
    for (int column = 1; column <= kPictureColumns; ++column)
      picture.setLit(row, column, graphics.pixel(kPictureLeftX - 1 + column, kPictureBottomY + 1 - row) > 1);
  return picture;
}

}  // namespace cascata::assina
