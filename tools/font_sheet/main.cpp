// Draws every font at the sizes the programs use and saves the screen as a PNG, to look at
// the glyphs:  cascata_font_sheet OUTPUT.png [ZOOM]
// Each line is labelled with its font number and size.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/screen.hpp"
#include "platform/graphics/text.hpp"

using namespace cascata::gfx;

namespace {

// Both ends are included. The counter is an int rather than a char, so a last of 127 would still
// end the loop instead of overflowing a signed char.
std::string printableAscii(int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) text += static_cast<char>(c);
  return text;
}

// One sample on the sheet. The colour is a screen colour number, not RGB; drawSheet narrows it to
// a byte, so it must stay within 0..255.
struct SheetLine {
  FontId font;
  int size;
  int colour;
  std::string text;
};

// The order here is the order down the sheet. The second line adds codes from 0x80 up, which
// printableAscii is not asked for.
std::vector<SheetLine> sheetLines() {
  // The printable range is cut into 48 and 47 characters, for faces shown on two lines instead of
  // one.
  const std::string lower = printableAscii(32, 79), upper = printableAscii(80, 126);
  return {
 {FontId::Bitmap8x8, 1, 15, printableAscii(32, 104)},
      {FontId::Bitmap8x8, 1, 15, printableAscii(105, 126) + " \x80\x81\x82\x83\x87\x88\x8A\xA0\xA1\xA2\xA3\xA4\xB0\xB1\xB2\xC9\xCD\xBB\xDB"},
      {FontId::Bitmap8x8, 2, 14, " R I S C O T O M   por   P X 0 A A A"},
      {FontId::Small, 3, 11, printableAscii(32, 126)},
      {FontId::Small, 4, 15, printableAscii(32, 126)},
      {FontId::Small, 4, 14, "Permite transformar uma imagem BMP 24 bits (colorida"},
      {FontId::Small, 4, 11, "IMPORTANTE : 80 e 160  1000Hz 2400Hz  O0 8B D0 Il1 rn m"},
      {FontId::Small, 5, 15, lower},
      {FontId::Small, 5, 15, upper},
      {FontId::Small, 6, 10, lower},
      {FontId::Small, 6, 10, upper},
      {FontId::Small, 6, 11, "IMPORTANTE : 80 e 160  1000Hz  O0 8B Il1 rn m"},
      {FontId::Small, 7, 15, "Aguarde ! ... Gerando 504000 bytes."},
      {FontId::Small, 8, 15, "Au revoir ! ...  gjpqy"},
      {FontId::Small, 10, 15, "PY2ABC PU1XYZ/M 9Y4ZZZ99"},
      {FontId::Triplex, 1, 13, lower},
      {FontId::Triplex, 1, 13, upper},
      {FontId::Triplex, 1, 1, "Carregar bitmap  Gerar arquivos  Sair !  <ESC>"},
      {FontId::Bold, 4, 11, "POLITON por PX0AAA"},
  };
}

// Walks down the screen with y as the top of the current line, the label at column 4 and the
// sample at column 48. Nothing here checks y against the screen's height, so added lines must be
// counted against the room left, the vertical sample included.
void drawSheet(Screen& screen) {
  constexpr std::uint8_t kLabelColour = 8;
  const TextStyle labelStyle{.font = FontId::Bitmap8x8, .size = 1};
  int y = 4;
  for (const SheetLine& line : sheetLines()) {
    const TextStyle style{.font = line.font, .size = line.size};
    const auto colour = static_cast<std::uint8_t>(line.colour);
    const std::string label = std::to_string(static_cast<int>(line.font)) + "/" + std::to_string(line.size);
    drawText(labelStyle, 4, y, label, [&](int px, int py) { screen.setPixel(px, py, kLabelColour); });
    drawText(style, 48, y, line.text, [&](int px, int py) { screen.setPixel(px, py, colour); });
    y += textHeight(style, line.text) + (line.font == FontId::Bitmap8x8 ? 2 : textHeight(style, line.text) / 3);
  }
  const TextStyle vertical{.font = FontId::Small, .direction = TextDirection::Vertical, .size = 6,
                           .vertical = VerticalJustify::Bottom};
  drawText(vertical, 600, 470, "Vertical: reads upwards", [&](int px, int py) { screen.setPixel(px, py, 14); });
}

bool writePng(const Screen& screen, const char* path, int zoom) {
  // The deleter closes the file on each return below.
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // No error callbacks were given above, so libpng reports a failure by jumping back here with a
  // nonzero value; the first pass gets zero and goes on.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const int width = Screen::kWidth * zoom, height = Screen::kHeight * zoom;
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One row of three bytes a pixel, refilled for each line of the image.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Whole-number division repeats each screen pixel zoom times both ways: at zoom 3, columns
      // 3, 4 and 5 of the image all read screen column 1.
      const Rgb8 rgb = screen.shownColour(screen.pixel(x / zoom, y / zoom));
      row[3 * x] = rgb.r;
      row[3 * x + 1] = rgb.g;
      row[3 * x + 2] = rgb.b;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: cascata_font_sheet OUTPUT.png [ZOOM]\n";
    return 2;
  }
  // atoi gives 0 for text that is no number, which the range check below then refuses.
  const int zoom = argc == 3 ? std::atoi(argv[2]) : 1;
  if (zoom < 1 || zoom > 8) {
    std::cerr << "cascata_font_sheet: ZOOM must be 1..8\n";
    return 2;
  }
  Screen screen;
  screen.setMode(DisplayMode::Graphics);
  drawSheet(screen);
  // The output is opened only now, after the arguments have passed, as opening it empties an
  // existing file. Exit code 1 means the file failed, 2 a wrong command line.
  if (!writePng(screen, argv[1], zoom)) {
    std::cerr << "cascata_font_sheet: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
