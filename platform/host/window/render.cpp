/*
 * Draws the PC's screen into an RGB image in memory, with no window needed. renderScreen sizes the
 * image by the display mode, fills it from colour numbers or text cells, and lays the pointer on
 * top last. lookOf draws nothing: it gathers the values such a picture is made from. The two must
 * stay in step, because a value that renderScreen reads and lookOf leaves out could change the
 * picture without changing the look.
 */
#include "platform/host/window/render.hpp"

#include <array>

#include "platform/graphics/fonts/bitmap_glyphs.hpp"

namespace cascata::host {

namespace {

// Drops what falls outside the image, so the pointer's arrow can hang over the right or bottom
// edge. In an image 640 wide, pixel (2, 1) starts at byte (640 + 2) * 3 = 1926.
void putRgb(RgbImage& image, int x, int y, gfx::Rgb8 colour) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
  image.rgb[at] = colour.r;
  image.rgb[at + 1] = colour.g;
  image.rgb[at + 2] = colour.b;
}

void renderGraphics(const gfx::Screen& screen, RgbImage& image) {
  std::array<gfx::Rgb8, 16> shown;
  for (int c = 0; c < 16; ++c) shown[c] = screen.shownColour(static_cast<std::uint8_t>(c));
  const auto& pixels = screen.pixels();
  // Writes without putRgb's bounds check, so the screen must not hold more pixels than the image
  // has room for.
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    gfx::Rgb8 colour = shown[pixels[i] & 15];
    image.rgb[i * 3] = colour.r;
    image.rgb[i * 3 + 1] = colour.g;
    image.rgb[i * 3 + 2] = colour.b;
  }
}

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

void renderText(const gfx::Screen& screen, RgbImage& image) {
  for (int row = 0; row < gfx::Screen::kTextRows; ++row) {
    for (int column = 0; column < gfx::Screen::kTextColumns; ++column) {
      const gfx::TextCell& cell = screen.cell(row, column);
      gfx::Rgb8 foreground = gfx::Screen::textColour(cell.attribute & 15);
      // Three bits only, so the top bit of the attribute has no effect: 0x9E gives foreground 14
      // on background 1.
      gfx::Rgb8 background = gfx::Screen::textColour((cell.attribute >> 4) & 7);
      auto glyph = fonts::glyph8x16(cell.character);
      // Each glyph byte is one row, its highest bit the leftmost pixel.
      for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
          putRgb(image, column * kCellWidth + x, row * kCellHeight + y,
                 (glyph[y] & (0x80 >> x)) ? foreground : background);
    }
  }
  // Comes after the cells, which would paint over it. The cursor fills rows 13 and 14 of the 16,
  // in its cell's foreground colour.
  if (screen.cursorVisible()) {
    gfx::Rgb8 colour = gfx::Screen::textColour(screen.cell(screen.cursorRow(), screen.cursorColumn()).attribute & 15);
    for (int y = kCellHeight - 3; y < kCellHeight - 1; ++y)
      for (int x = 0; x < kCellWidth; ++x)
        putRgb(image, screen.cursorColumn() * kCellWidth + x, screen.cursorRow() * kCellHeight + y, colour);
  }
}

// An arrow of 11 rows, white with a black edge, its tip at the pointer position.
void renderPointer(RgbImage& image, PointerPosition pointer) {
  static const char* const kArrow[] = {
      "X",        "XX",        "X.X",      "X..X",      "X...X",     "X....X",
      "X.....X",  "X......X",  "X....XXX", "X.XX.X",    "XX  X.X",   "     XX",
  };
  int y = 0;
  for (const char* line : kArrow) {
    for (int x = 0; line[x] != '\0'; ++x) {
      // A space in the arrow matches neither test and leaves the picture as it was.
      if (line[x] == 'X') putRgb(image, pointer.x + x, pointer.y + y, {0, 0, 0});
      if (line[x] == '.') putRgb(image, pointer.x + x, pointer.y + y, {255, 255, 255});
    }
    ++y;
  }
}

}  // namespace

ScreenLook lookOf(const gfx::Screen& screen, std::optional<PointerPosition> pointer) {
  ScreenLook look;
  look.mode = screen.mode();
  look.pointer = pointer;
  if (look.mode == gfx::DisplayMode::Graphics) {
    look.content = screen.pixels();
    // The colours as shown are kept beside the pixel numbers, so a palette change alters the look
    // even when no pixel does.
    for (int c = 0; c < 16; ++c) {
      const gfx::Rgb8 shown = screen.shownColour(static_cast<std::uint8_t>(c));
      look.colours[c * 3] = shown.r;
      look.colours[c * 3 + 1] = shown.g;
      look.colours[c * 3 + 2] = shown.b;
    }
    // The cursor fields keep their defaults, as renderGraphics draws no cursor.
    return look;
  }
  look.content.reserve(gfx::Screen::kTextRows * gfx::Screen::kTextColumns * 2);
  for (int row = 0; row < gfx::Screen::kTextRows; ++row)
    for (int column = 0; column < gfx::Screen::kTextColumns; ++column) {
      look.content.push_back(screen.cell(row, column).character);
      look.content.push_back(screen.cell(row, column).attribute);
    }
  look.cursorRow = screen.cursorRow();
  look.cursorColumn = screen.cursorColumn();
  look.cursorVisible = screen.cursorVisible();
  return look;
}

RgbImage renderScreen(const gfx::Screen& screen, std::optional<PointerPosition> pointer) {
  RgbImage image;
  bool graphics = screen.mode() == gfx::DisplayMode::Graphics;
  image.width = gfx::Screen::kWidth;
  // A text page is lower than the graphics screen: 25 rows would make 25 * 16 = 400 pixels.
  image.height = graphics ? gfx::Screen::kHeight : gfx::Screen::kTextRows * kCellHeight;
  image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0);
  if (graphics)
    renderGraphics(screen, image);
  else
    renderText(screen, image);
  if (pointer) renderPointer(image, *pointer);
  return image;
}

}  // namespace cascata::host
