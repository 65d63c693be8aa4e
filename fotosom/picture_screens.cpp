/*
 * Sets the grey palette and writes the messages about a chosen picture: why it was refused, that
 * it is all black, or what sound it will make. Refusals are written without clearing, relying on
 * checkPicture having just blanked the top-right panel; the other two messages blank their own
 * panel first.
 */
#include "fotosom/picture_screens.hpp"

#include <cstdio>

#include "platform/graphics/graphics.hpp"
#include "platform/graphics/text_fit.hpp"

namespace cascata::fotosom {

namespace {
// The right edge of the panel the messages are drawn in.
constexpr int kPanelRight = 608;

void useDefaultFont(gfx::Graphics& graphics, int colour) {
  graphics.setTextStyle(gfx::FontId::Bitmap8x8, gfx::TextDirection::Horizontal, 1);
  graphics.setColour(colour);
}

// Pads on the left to three places, so 80 becomes " 80"; longer numbers are not cut, and 16 bytes
// hold any 32-bit int.
std::string field3(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", value);
  return text;
}
}  // namespace

// Works on DAC entries, not colour numbers. In the standard 16-colour palette colours 8 to 15 use
// entries 56 to 63 and colour 6 uses entry 20, hence the separate ranges. Colour 13 is entry 61: 4
// * (61 - 48) = 52.
void setGreyPalette(gfx::Graphics& graphics) {
  auto grey = [&](int dacEntry, int level) { graphics.setRgbPalette(dacEntry, level, level, level); };
  for (int i = 1; i <= 7; ++i) grey(i, 4 * i);
  for (int i = 56; i <= 61; ++i) grey(i, 4 * (i - 48));
  grey(20, 24);
  graphics.setRgbPalette(63, 0, 63, 0);
}

void showCheckResult(gfx::Graphics& graphics, PictureCheck check, const std::string& fileName,
                     const std::string& currentDirectory) {
  auto sizeRefusal = [&](const char* reason) {
    useDefaultFont(graphics, 12);
    graphics.outTextAt(270, 40, "O arquivo " + fileName + " esta");
    graphics.outTextAt(270, 60, reason);
  };
  // There is no default, so a compiler can warn when a new PictureCheck value has no message here.
  switch (check) {
    case PictureCheck::Accepted:
      return;
    case PictureCheck::Missing:
      useDefaultFont(graphics, 14);
      graphics.outTextAt(270, 50, "O arquivo  " + fileName + "  NAO EXISTE !");
      graphics.outTextAt(270, 70, "O arquivo precisa estar no diretorio :");
      // The width is 339 pixels, columns 270 to 608 inclusive. The font must be set before this,
      // because the text is measured in the current style.
      graphics.outTextAt(270, 90, gfx::fitKeepingEnd(graphics.textStyle(), currentDirectory, kPanelRight + 1 - 270));
      return;
    case PictureCheck::NotBmp24:
      useDefaultFont(graphics, 12);
      graphics.outTextAt(270, 40, "O arquivo " + fileName);
      graphics.outTextAt(270, 60, "nao esta no formato BMP de 24 bits !");
      return;
    case PictureCheck::TooLarge:
      sizeRefusal("com largura ou altura maior que 160 !");
      return;
    case PictureCheck::TooShort:
      sizeRefusal("com altura menor que 20 !");
      return;
    case PictureCheck::TooNarrow:
      sizeRefusal("com largura menor que 80 !");
      return;
  }
}

void showAllBlackPicture(gfx::Graphics& graphics, const std::string& fileName) {
  graphics.setFillStyle(gfx::FillPattern::Solid, 0);
  graphics.bar(261, 31, 608, 209);
  useDefaultFont(graphics, 12);
  graphics.outTextAt(270, 40, "O arquivo " + fileName + " esta");
  graphics.outTextAt(270, 60, "todo preto: nao ha sinal de audio !");
  useDefaultFont(graphics, 14);
  graphics.outTextAt(270, 90, "Aperte uma tecla ...");
}

void showPictureSummary(gfx::Graphics& graphics, const std::string& fileName, int width, int height,
                        const std::string& spectralWidthText, int pixelMs) {
  graphics.setFillStyle(gfx::FillPattern::Solid, 0);
  graphics.bar(261, 251, 608, 448);
  useDefaultFont(graphics, 14);
  graphics.outTextAt(275, 265, "OK: " + fileName + " tem formato BMP 24 bits,");
  graphics.outTextAt(275, 285, "largura " + field3(width) + "  e altura " + field3(height) + "  (pixel)");
  graphics.setColour(15);
  graphics.outTextAt(275, 305, "Caracteristicas do sinal de audio:");
  graphics.setColour(14);
  graphics.outTextAt(275, 325, "largura espectral = " + spectralWidthText + " Hz");
  // The division drops the fraction and the 1 makes up for it, so the figure never understates:
  // 120 rows at 55 ms are 6600 ms, shown as 7. Exact seconds also gain one, 10000 ms showing as
  // 11.
  graphics.outTextAt(275, 345, "duracao total = " + field3(pixelMs * height / 1000 + 1) + " segundos");
}

}  // namespace cascata::fotosom
