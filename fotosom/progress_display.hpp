#pragma once
#include "fotosom/amplitude_grid.hpp"
#include "fotosom/synthesis_plan.hpp"

namespace cascata::gfx {
class Graphics;
}

namespace cascata::fotosom {

// Where the preview of a W x H picture lies: its pixel (c, r) is at (x0 + c, y0 - r).
struct PreviewOrigin {
  int x0 = 0;
  int y0 = 0;
};
PreviewOrigin previewOrigin(int width, int height);

// The band-edge marks above the spectrum and the frame around the picture preview.
void drawPreviewFrame(gfx::Graphics& graphics, int width, int height);

// Clears the waveform area (the panel title above it stays) and draws its axis again.
void clearWaveformArea(gfx::Graphics& graphics);

// The three live displays of a conversion: the spectrum of the row being sent, the row
// markers beside the preview, and the waveform bars.
class ProgressDisplay {
 public:
  ProgressDisplay(gfx::Graphics& graphics, const SynthesisPlan& plan, const AmplitudeGrid& grid);

  void drawLabels();
  void beginPass();
  void beginSegment(int segment);
  void endSegment();
  // One waveform bar reaching halfHeight pixels above and below the axis.
  void drawBar(int halfHeight);
  void endPass();

 private:
  void drawSpectrum(int segment, int colour);

  gfx::Graphics& graphics_;
  const SynthesisPlan& plan_;
  const AmplitudeGrid& grid_;
  PreviewOrigin origin_;
  int barX_ = 0;
  int segment_ = 0;
};

}  // namespace cascata::fotosom
