#pragma once
#include "riscotom/canvas.hpp"

namespace cascata::gfx {
class Graphics;
}

namespace cascata::riscotom {

// The drawing window (20, 30) .. (460, 340): the canvas lives in its pixels, each cell the
// 4 x 4 square between dark grey grid lines 5 pixels apart.
inline constexpr int kCanvasLeftX = 20, kCanvasRightX = 460, kCanvasTopY = 30, kCanvasBottomY = 340;

inline constexpr int cellLeftX(int column) { return 21 + 5 * (column - 1); }
inline constexpr int cellTopY(int row) { return 341 - 5 * row; }

void drawGrid(gfx::Graphics& graphics);
bool readCell(const gfx::Graphics& graphics, int row, int column);
// Fills the cell's square itself rather than flooding from inside it, so a frame lying on the
// grid lines can never lead the colour out of the cell.
void paintCell(gfx::Graphics& graphics, int row, int column, int colour);
Canvas canvasSnapshot(const gfx::Graphics& graphics);
void clearCanvas(gfx::Graphics& graphics);
// Clears the window and paints the white cells of the drawing.
void showCanvas(gfx::Graphics& graphics, const Canvas& canvas);

}  // namespace cascata::riscotom
