/*
 * Keeps the drawing on the screen itself: cells are painted as squares of pixels and read back by
 * looking at one pixel of each. A snapshot therefore sees what was last painted, and showCanvas
 * followed by canvasSnapshot gives the same drawing back.
 */
#include "riscotom/canvas_window.hpp"

#include "platform/graphics/graphics.hpp"
#include "riscotom/palette.hpp"

namespace cascata::riscotom {

void drawGrid(gfx::Graphics& graphics) {
  graphics.setColour(kDarkGrey);
  graphics.setLineStyle(gfx::LineStyle::Solid);
  for (int k = 0; k <= kRows; ++k) graphics.line(kCanvasLeftX, kCanvasTopY + 5 * k, kCanvasRightX, kCanvasTopY + 5 * k);
  for (int k = 0; k <= kColumns; ++k)
    graphics.line(kCanvasLeftX + 5 * k, kCanvasTopY, kCanvasLeftX + 5 * k, kCanvasBottomY);
  graphics.rectangle(kCanvasLeftX - 1, kCanvasTopY - 1, kCanvasRightX + 1, kCanvasBottomY + 1);
}

bool readCell(const gfx::Graphics& graphics, int row, int column) {
  // Samples one pixel inside the cell: row 1, column 1 covers (21, 336) to (24, 339) and is read
  // at (22, 338). Colours other than white count as black.
  return graphics.pixel(22 + 5 * (column - 1), 338 - 5 * (row - 1)) == kWhite;
}

void paintCell(gfx::Graphics& graphics, int row, int column, int colour) {
  graphics.setFillStyle(gfx::FillPattern::Solid, colour);
  graphics.bar(cellLeftX(column), cellTopY(row), cellLeftX(column) + 3, cellTopY(row) + 3);
}

Canvas canvasSnapshot(const gfx::Graphics& graphics) {
  Canvas canvas;
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) canvas.set(row, column, readCell(graphics, row, column));
  return canvas;
}

void clearCanvas(gfx::Graphics& graphics) {
  graphics.setFillStyle(gfx::FillPattern::Solid, kBlack);
  // The bar covers the grid lines too, so the grid has to be drawn after it.
  graphics.bar(kCanvasLeftX, kCanvasTopY, kCanvasRightX, kCanvasBottomY);
  drawGrid(graphics);
}

void showCanvas(gfx::Graphics& graphics, const Canvas& canvas) {
  clearCanvas(graphics);
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      if (canvas.white(row, column)) paintCell(graphics, row, column, kWhite);
}

}  // namespace cascata::riscotom
