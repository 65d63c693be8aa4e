/*
 * Draws the fixed parts of the screen and the small pieces that change during a run. Frames come
 * first, because the flood fills stop only at kFrameColour; light edges and labels go on top. The
 * text helpers leave their font, size and colour set, so code that draws text afterwards must
 * choose its own style.
 */
#include "politon-live/live_screen.hpp"

#include "politon-live/receive_view.hpp"

namespace cascata::live {

namespace {
struct Box {
  int left, top, right, bottom;
};

// Inner rectangles; each frame is drawn as this and the one around it.
constexpr Box kBoxes[] = {
    {19, 99, 367, 452},    // waterfall
    {19, 25, 367, 71},     // spectrum
    {386, 25, 620, 71},    // receive level
    {386, 99, 620, 145},   // transmit level
    {386, 156, 498, 225},  // edit window
    {508, 156, 620, 225},  // transmit preview
    {386, 236, 620, 416},  // help
    {386, 428, 620, 452},  // status
};

// For the spectrum box, right 367 and bottom 71, these lie at x = 368 and y = 72 on the outer
// rectangle. The inner one keeps the frame colour and still bounds a fill.
constexpr int kLightEdges[][4] = {
    {19, 454, 368, 454},   {368, 99, 368, 454},   {19, 72, 368, 72},     {368, 25, 368, 72},
    {386, 72, 621, 72},    {621, 25, 621, 72},    {386, 146, 621, 146},  {621, 99, 621, 146},
    {386, 226, 499, 226},  {499, 156, 499, 226},  {508, 226, 621, 226},  {621, 156, 621, 226},
    {386, 417, 621, 417},  {621, 236, 621, 417},  {386, 453, 621, 453},  {621, 427, 621, 453},
};

void text(gfx::Graphics& graphics, gfx::FontId font, int size, int colour, int x, int y, const char* line) {
  graphics.setTextStyle(font, gfx::TextDirection::Horizontal, size);
  graphics.setColour(colour);
  graphics.outTextAt(x, y, line);
}

// The first string is the line's y and goes through std::stoi, so it must be a number.
constexpr const char* kHelpLines[][2] = {
    {"240", " Programa experimental, V 0.02 "},
    {"280", " Na janela de edicao para transm. :"},
    {"300", " Setas, BS e Enter = movim. cursor,"},
    {"320", " Del  = limpa janela. "},
    {"380", " Home = Transmite.    End = Aborta TX."},
    {"400", " F10  = configura porta COM para PTT."},
};
// Rows of the help box the help text leaves free.
constexpr int kNoticeRows[] = {340, 360};
}  // namespace

void drawLiveScreen(gfx::Graphics& graphics, const std::string& credits) {
  graphics.setColour(kFrameColour);
  graphics.rectangle(0, 0, 639, 479);
  for (const Box& box : kBoxes) {
    graphics.rectangle(box.left, box.top, box.right, box.bottom);
    graphics.rectangle(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1);
  }
  for (int x : {435, 436, 569, 570}) graphics.line(x, 428, x, 452);
  graphics.setFillStyle(gfx::FillPattern::Solid, 7);
  // Fills the space around the boxes; their closed frames keep the fill out.
  graphics.floodFill(1, 1, kFrameColour);
  graphics.setFillStyle(gfx::FillPattern::Solid, 1);
  graphics.floodFill(387, 238, kFrameColour);
  graphics.setColour(15);
  // Drawn after the fills, which would paint over any colour but the frame's.
  for (const auto& edge : kLightEdges) graphics.line(edge[0], edge[1], edge[2], edge[3]);

  text(graphics, gfx::FontId::Bitmap8x8, 2, 15, 76, 6, "P O L I T O N");
  text(graphics, gfx::FontId::Bitmap8x8, 2, 1, 75, 5, "P O L I T O N");
  text(graphics, gfx::FontId::Small, 4, 15, 382, 7, credits.c_str());
  text(graphics, gfx::FontId::Small, 4, 1, 381, 6, credits.c_str());
  // Stands inside the waterfall, so the scrolling carries it down and out during the receive
  // cycles.
  text(graphics, gfx::FontId::Bold, 3, 15, 60, 150, "73 de PX0AAA");
  text(graphics, gfx::FontId::Small, 4, 10, 393, 159, "Janela de edicao");
  text(graphics, gfx::FontId::Small, 4, 10, 393, 174, "de transmissao.");
  for (const auto& help : kHelpLines) text(graphics, gfx::FontId::Small, 4, 10, 389, std::stoi(help[0]), help[1]);
  text(graphics, gfx::FontId::Small, 6, 10, 420, 40, "Nivel do sinal RX");
  text(graphics, gfx::FontId::Small, 6, 6, 420, 114, "Nivel do sinal TX");
  drawFrequencyScale(graphics);
}

// The seed must lie inside the wanted box; one outside would blacken the background instead.
void clearInside(gfx::Graphics& graphics, int seedX, int seedY) {
  graphics.setFillStyle(gfx::FillPattern::Solid, 0);
  graphics.floodFill(seedX, seedY, kFrameColour);
}

void showStatus(gfx::Graphics& graphics, const char* status, int colour) {
  text(graphics, gfx::FontId::Bitmap8x8, 2, colour, 395, 434, status);
}

void drawText(gfx::Graphics& graphics, gfx::FontId font, int size, int colour, int x, int y, const std::string& line) {
  text(graphics, font, size, colour, x, y, line.c_str());
}

// row must be 0 or 1, for y = 340 or 360. The bar has the help box's own colour, so it wipes an
// old notice, and an empty line just clears the row.
void showNotice(gfx::Graphics& graphics, int row, const std::string& line) {
  const int y = kNoticeRows[row];
  graphics.setFillStyle(gfx::FillPattern::Solid, 1);
  graphics.bar(388, y, 618, y + 14);
  text(graphics, gfx::FontId::Small, 4, 14, 389, y, line.c_str());
}

}  // namespace cascata::live
