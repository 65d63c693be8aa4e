/*
 * Runs the dialogue that turns a picture into a sound file: help pages, two numbers, a picture
 * name and an output format, then the conversion itself. Answers collect in one ConverterState,
 * which the later stages read, so the prompts must come before convert. Each stage reports how it
 * ended as a Step or a bool, and the enclosing loops use that to ask for another picture, begin
 * again at the help pages or finish. The conversion reads the picture into the grid, measures the
 * sound in a first pass and writes it in a second.
 */
#include "fotosom/converter.hpp"

#include "fotosom/converter_screens.hpp"
#include "fotosom/entry_field.hpp"
#include "fotosom/picture_screens.hpp"
#include "fotosom/picture_synthesizer.hpp"
#include "fotosom/progress_display.hpp"
#include "platform/runtime/worker_pool.hpp"
#include "platform/graphics_start.hpp"
#include "platform/pc.hpp"
#include "soundfile/level_adjuster.hpp"
#include "soundfile/sound_file_writer.hpp"

namespace cascata::fotosom {

namespace {

constexpr int kFieldX = 290;

// How a stage ended. AskPictureAgain is handled inside askPictureAndConvert and StartAgain by the
// loop in runConverter; Quit and Converted both end that loop.
enum class Step { Quit, StartAgain, AskPictureAgain, Converted };

// A whole number as typed; anything else counts as 0 and so fails every range.
int numberIn(const std::string& text) {
  const auto value = con::parseWholeNumber(text);
  // The limits are tested before the cast, so a huge entry cannot shrink into a number that looks
  // valid. The 0 for a bad entry lies below both lowest limits in use, 500 and 50.
  return value && *value >= -100000 && *value <= 100000 ? static_cast<int>(*value) : 0;
}

void useDefaultFont(gfx::Graphics& graphics, int colour) {
  graphics.setTextStyle(gfx::FontId::Bitmap8x8, gfx::TextDirection::Horizontal, 1);
  graphics.setColour(colour);
}

// Asks until the number lies in range; false on Esc.
bool askNumber(Pc& pc, void (*drawPrompt)(gfx::Graphics&), int fieldY, int lowest, int highest, std::string& text,
               int& value) {
  for (;;) {
    drawPrompt(pc.graphics);
    text = readField(pc, kFieldX, fieldY);
    // Esc is looked for before the text is parsed; otherwise it would count as a bad number and
    // the prompt would only come back.
    if (text == kEscapeText) return false;
    value = numberIn(text);
    if (value >= lowest && value <= highest) return true;
  }
}

// Repeats the name prompt until a picture passes the check, showing the reason after each refusal;
// false only on Esc. On true, state.picture holds the width and height that the summary and the
// conversion use.
bool askAcceptedPicture(Pc& pc, ConverterState& state) {
  for (;;) {
    drawPictureNamePrompt(pc.graphics);
    state.pictureName = readField(pc, kFieldX, 340);
    if (state.pictureName == kEscapeText) return false;
    state.pictureFileName = state.pictureName + ".bmp";
    useDefaultFont(pc.graphics, 12);
    state.picture = checkPicture(pc, state.pictureFileName);
    if (state.picture.check == PictureCheck::Accepted) return true;
    showCheckResult(pc.graphics, state.picture.check, state.pictureFileName, state.currentDirectory);
  }
}

// M or W in either case; false on Esc. Every other key is passed over.
bool askOutputChoice(Pc& pc, ConverterState& state) {
  drawOutputChoice(pc.graphics);
  for (;;) {
    const std::uint8_t key = pc.console.readKey();
    if (key == con::keys::kEsc) return false;
    if (key == 0) {
      pc.console.readKey();  // the scan code of an extended key is no letter
      continue;
    }
    // Only m and w are raised to capitals, so 'w' (119) becomes 119 - 97 + 65 = 87, 'W'; other
    // keys stay as they are and fail the test below.
    const char upper = static_cast<char>(key == 'm' || key == 'w' ? key - 'a' + 'A' : key);
    if (upper == 'M' || upper == 'W') {
      state.outputChoice = upper;
      return true;
    }
  }
}

// After an all-black picture: the left panels as they were before the computation began.
void restoreLeftPanels(gfx::Graphics& graphics) {
  clearArea(graphics, 31, 31, 229, 209);
  clearArea(graphics, 31, 251, 229, 448);
  drawTitlePanels(graphics);
  drawCredits(graphics);
}

// Needs an accepted picture and an output choice in the state. An all-black picture turns back
// before the sound file is opened, so none is written for it.
Step convert(Pc& pc, ConverterState& state, rt::WorkerPool& workers) {
  gfx::Graphics& graphics = pc.graphics;
  clearArea(graphics, 31, 251, 229, 448);
  clearArea(graphics, 31, 31, 229, 209);
  clearArea(graphics, 261, 31, 608, 209);
  useDefaultFont(graphics, 15);
  graphics.outTextAt(275, 365, "Calculando o sinal de audio ...");
  const int width = state.picture.width;
  const int height = state.picture.height;
  drawPreviewFrame(graphics, width, height);
  const PreviewOrigin origin = previewOrigin(width, height);
  // One call both fills the grid and draws the preview at the given origin; its result is also the
  // limit that prepare needs further down, where 0 has already been ruled out.
  const int rowSumLimit = readPicture(pc, state.pictureFileName, state.picture, state.grid, origin.x0, origin.y0);
  if (rowSumLimit == 0) {
    showAllBlackPicture(graphics, state.pictureFileName);
    waitForKey(pc);
    // The reason stays, as a refusal's does, until the next name is checked.
    clearArea(graphics, 262, 88, 607, 100);
    restoreLeftPanels(graphics);
    return Step::AskPictureAgain;
  }

  PictureSynthesizer synthesizer(pc.runtime, graphics, workers);
  synthesizer.prepare(state.grid, state.spectralWidthHz, state.pixelMs, rowSumLimit);
  soundfile::LevelAdjuster level;
  // The first pass gives the adjuster the levels of the whole sound; write needs them, so this
  // must come before it.
  synthesizer.measure(level);

  clearWaveformArea(graphics);
  useDefaultFont(graphics, 15);
  graphics.outTextAt(275, 385, "Ajustando o nivel e gravando ...");
  soundfile::SoundFileWriter writer(pc.runtime);
  // The writer is given the full sample count on opening, which prepare must have settled by now.
  writer.open(state.outputChoice == 'M' ? soundfile::SoundFileKind::Mmv : soundfile::SoundFileKind::Wav,
              state.pictureName, synthesizer.totalSamples());
  synthesizer.write(level, writer);
  writer.close();

  useDefaultFont(graphics, 14);
  graphics.outTextAt(275, 405, "OK ! : " + writer.fileName() + " gravado.");
  graphics.outTextAt(275, 425, "Aperte uma tecla para sair.");
  waitForKey(pc);
  return Step::Converted;
}

// From the name prompt to the end of a conversion, as often as an all-black picture sends
// the user back to the name.
Step askPictureAndConvert(Pc& pc, ConverterState& state, rt::WorkerPool& workers) {
  for (;;) {
    if (!askAcceptedPicture(pc, state)) return Step::Quit;
    showPictureSummary(pc.graphics, state.pictureFileName, state.picture.width, state.picture.height,
                       state.spectralWidthText, state.pixelMs);
    // Esc at this prompt does not quit as it does at the others: it clears the right-hand areas
    // and goes back to the help pages, where both numbers are asked for again.
    if (!askOutputChoice(pc, state)) {
      clearArea(pc.graphics, 261, 31, 608, 209);
      clearArea(pc.graphics, 261, 251, 608, 448);
      return Step::StartAgain;
    }
    const Step step = convert(pc, state, workers);
    // Only an all-black picture goes round again, keeping the two numbers already entered.
    if (step != Step::AskPictureAgain) return step;
  }
}

Step runFromHelpPages(Pc& pc, ConverterState& state, rt::WorkerPool& workers) {
  drawFirstHelpPage(pc.graphics);
  drawCredits(pc.graphics);
  // Kept for the message that showCheckResult gives when a picture is refused.
  state.currentDirectory = pc.runtime.currentDirectory();
  useDefaultFont(pc.graphics, 14);
  waitForKey(pc);
  drawSecondHelpPage(pc.graphics);
  waitForKey(pc);
  // Both ranges include their ends: 500 to 2400 here, 50 to 400 for the pixel duration.
  if (!askNumber(pc, drawSpectralWidthPrompt, 315, 500, 2400, state.spectralWidthText, state.spectralWidthHz))
    return Step::Quit;
  if (!askNumber(pc, drawPixelDurationPrompt, 330, 50, 400, state.pixelDurationText, state.pixelMs)) return Step::Quit;
  return askPictureAndConvert(pc, state, workers);
}

}  // namespace

// The fixed layout is drawn once, before the loop, so a restart relies on the stages having
// cleared their own areas.
void runConverter(Pc& pc) {
  startGraphics(pc);
  gfx::Graphics& graphics = pc.graphics;
  graphics.clear();
  setGreyPalette(graphics);
  drawFixedLayout(graphics);
  drawBanner(graphics);
  drawTitlePanels(graphics);

  ConverterState state;
  // State and workers live outside the loop, so a restart reuses the same pool and overwrites the
  // old answers as the prompts are answered again.
  rt::WorkerPool workers;
  while (runFromHelpPages(pc, state, workers) == Step::StartAgain) {
  }
  graphics.close();
}

}  // namespace cascata::fotosom
