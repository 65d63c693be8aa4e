#include "fotosom/progress_display.hpp"

#include <string>

#include "platform/graphics/graphics.hpp"

namespace cascata::fotosom {

namespace {
constexpr int kSpectrumBaseY = 170;
constexpr int kWaveformAxisY = 130;
constexpr int kFirstBarX = 270;

void drawRowMarker(gfx::Graphics& graphics, const PreviewOrigin& origin, int width, int y, int colour) {
  graphics.setColour(colour);
  graphics.line(31, y, origin.x0 - 1, y);
  graphics.line(229, y, origin.x0 + width + 2, y);
}

// The clear between the passes starts at y 45, above the title's baseline row: the title is
// drawn again after it so that it reads whole on the final screen.
void drawWaveformTitle(gfx::Graphics& graphics) {
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 4);
  graphics.setColour(15);
  graphics.outTextAt(310, 35, "Forma de onda do sinal de audio de 16 bits");
}

void drawWaveformAxis(gfx::Graphics& graphics) {
  graphics.setColour(15);
  graphics.line(261, kWaveformAxisY, 608, kWaveformAxisY);
}
}  // namespace

PreviewOrigin previewOrigin(int width, int height) { return {130 - width / 2, height / 2 + 350}; }

void drawPreviewFrame(gfx::Graphics& graphics, int width, int height) {
  const PreviewOrigin origin = previewOrigin(width, height);
  graphics.setColour(10);
  graphics.setLineStyle(gfx::LineStyle::Dotted);
  graphics.line(origin.x0, 180, origin.x0, 80);
  graphics.line(origin.x0 + width + 1, 180, origin.x0 + width + 1, 80);
  graphics.setColour(7);
  graphics.setLineStyle(gfx::LineStyle::Solid);
  graphics.rectangle(origin.x0, origin.y0, origin.x0 + width + 1, origin.y0 - height - 1);
}

void clearWaveformArea(gfx::Graphics& graphics) {
  graphics.setFillStyle(gfx::FillPattern::Solid, 0);
  graphics.bar(261, 45, 608, 209);
  drawWaveformTitle(graphics);
  drawWaveformAxis(graphics);
}

ProgressDisplay::ProgressDisplay(gfx::Graphics& graphics, const SynthesisPlan& plan, const AmplitudeGrid& grid)
    : graphics_(graphics), plan_(plan), grid_(grid), origin_(previewOrigin(plan.width, plan.height)) {}

void ProgressDisplay::drawLabels() {
  graphics_.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 4);
  graphics_.setColour(14);
  graphics_.outTextAt(50, 190, std::to_string(plan_.lowEdgeHz) + " Hz");
  graphics_.outTextAt(170, 190, std::to_string(plan_.lowEdgeHz + plan_.spectralWidthHz) + " Hz");
  graphics_.outTextAt(83, 35, "Espectro do sinal");
  drawWaveformTitle(graphics_);
}

void ProgressDisplay::beginPass() {
  graphics_.setColour(14);
  graphics_.line(31, kSpectrumBaseY, origin_.x0, kSpectrumBaseY);
  graphics_.line(229, kSpectrumBaseY, origin_.x0 + plan_.width, kSpectrumBaseY);
  drawWaveformAxis(graphics_);
  barX_ = kFirstBarX;
}

void ProgressDisplay::drawSpectrum(int segment, int colour) {
  graphics_.setColour(colour);
  graphics_.moveTo(origin_.x0 + 1, kSpectrumBaseY);
  for (int c = 1; c <= plan_.width; ++c) graphics_.lineTo(origin_.x0 + c, kSpectrumBaseY - grid_.at(c, segment) / 3);
  graphics_.lineTo(origin_.x0 + plan_.width, kSpectrumBaseY);
}

void ProgressDisplay::beginSegment(int segment) {
  segment_ = segment;
  drawSpectrum(segment, 14);
  drawRowMarker(graphics_, origin_, plan_.width, origin_.y0 - segment, 14);
  if (segment > 0) drawRowMarker(graphics_, origin_, plan_.width, origin_.y0 - segment + 1, 0);
}

void ProgressDisplay::endSegment() {
  // Clearing the columns x0 + 1 .. x0 + W from the base line up to y 80: nothing but this
  // segment's spectrum lies there (it starts and ends on the base line, and the base line
  // between those columns has been wiped by the first segment, whose row is silent), so the
  // same polyline in black clears them all, at a hundredth of the cost.
  drawSpectrum(segment_, 0);
}

void ProgressDisplay::drawBar(int halfHeight) {
  graphics_.setColour(15);
  graphics_.line(barX_, kWaveformAxisY + halfHeight, barX_, kWaveformAxisY - halfHeight);
  ++barX_;
}

void ProgressDisplay::endPass() {
  graphics_.setColour(14);
  graphics_.line(31, kSpectrumBaseY, 229, kSpectrumBaseY);
  drawRowMarker(graphics_, origin_, plan_.width, origin_.y0 - plan_.height, 0);
}

}  // namespace cascata::fotosom
