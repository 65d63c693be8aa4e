#pragma once

namespace cascata::gfx {
class Graphics;
}

namespace cascata::fotosom {

// Fills a rectangle with black, corners inclusive.
void clearArea(gfx::Graphics& graphics, int x1, int y1, int x2, int y2);

// The screen frame and the four panels: drawn in light blue, the space between them filled
// with colour 6 (grey 24 on this palette), then outlined again in light red.
void drawFixedLayout(gfx::Graphics& graphics);
// The banner across the middle, drawn once.
void drawBanner(gfx::Graphics& graphics);
// The title and subtitles of the top-left panel and the credits lines of the bottom-left one.
void drawTitlePanels(gfx::Graphics& graphics);
// Version, credits line and the small waterfall picture of the bottom-left panel.
void drawCredits(gfx::Graphics& graphics);
// The 100 x 118 picture of greys 0..13 inside the credits: a waterfall of a few tones.
int creditsPictureColour(int column, int row);

void drawFirstHelpPage(gfx::Graphics& graphics);
void drawSecondHelpPage(gfx::Graphics& graphics);

void drawSpectralWidthPrompt(gfx::Graphics& graphics);
void drawPixelDurationPrompt(gfx::Graphics& graphics);
void drawPictureNamePrompt(gfx::Graphics& graphics);
void drawOutputChoice(gfx::Graphics& graphics);

}  // namespace cascata::fotosom
