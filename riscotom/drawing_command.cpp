/*
 * Turns one picture into sound files without opening the editor. The picture becomes a Canvas,
 * either read directly as a finished one-bit drawing or scaled and thresholded from a larger
 * image, and the Canvas then goes with the tone tables to writeDrawingFiles. The preview and the
 * result lines come last, once the files are in place, so a preview that fails does not undo them.
 */
#include "riscotom/drawing_command.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/images/decode.hpp"
#include "platform/images/fit.hpp"
#include "platform/images/one_bit.hpp"
#include "platform/runtime/operator_channel.hpp"
#include "platform/runtime/runtime.hpp"
#include "riscotom/canvas_bitmap.hpp"
#include "riscotom/tone_tables.hpp"
#include "riscotom/unseen_save.hpp"
#include "soundfile/sound_file_format.hpp"
#include "platform/runtime/host_names.hpp"
#include "preview/preview_options.hpp"

namespace cascata::riscotom {

namespace {

namespace fs = std::filesystem;

// Gives back the status so that a caller can report and leave in one statement. The message ends
// in "nothing was written", so this fits only exits before the files are in place; the preview
// failure further down words its own line.
int refuse(rt::Runtime& runtime, const std::string& picture, const std::string& reason) {
  rt::tellOperator(runtime.programName() + ": " + picture + ": " + reason + "; nothing was written");
  return kRefusedStatus;
}

// The picture in two levels on the 88 x 62 cells, aspect kept, row 1 at the bottom.
Canvas canvasOf(const img::Image& picture, int threshold) {
  const img::OneBitImage cells = img::thresholded(img::fitInto(picture, img::GridBounds::exactly(kColumns, kRows)), threshold);
  Canvas canvas;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) canvas.set(kRows - y, x + 1, cells.at(x, y));
  return canvas;
}

// Compares the files themselves, not the spelling of their paths. With an error code given, a file
// that does not exist yet answers false instead of throwing.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

}  // namespace

int runDrawingCommand(rt::Runtime& runtime, const DrawingCommand& command) {
  const fs::path picturePath(command.picture);
  // Without -o, pics/cat.png gives pics/cat, and so pics/cat.mmv and pics/cat.bmp.
  const std::string name = command.output.value_or((picturePath.parent_path() / picturePath.stem()).string());
  const std::string soundName = name + ".mmv";
  const std::string drawingName = name + ".bmp";

  Canvas canvas;
  if (command.importing) {
    // Importing cat.bmp without -o would name the drawing cat.bmp too, so this is settled before
    // anything is read or written.
    if (sameFile(drawingName, command.picture))
      return refuse(runtime, command.picture, "the drawing " + drawingName + " would be written over it; give -o NAME");
    const img::Decoded decoded = img::readPictureFile(command.picture);
    if (!decoded.ok()) return refuse(runtime, command.picture, decoded.refusal);
    canvas = canvasOf(*decoded.image, command.threshold);
  } else {
    switch (readCanvasBitmap(runtime, rt::dosNameOf(command.picture), canvas)) {
      case BitmapLoad::Missing: return refuse(runtime, command.picture, "there is no such file");
      case BitmapLoad::WrongFormat:
        return refuse(runtime, command.picture,
                      "it is not a one-bit 88 x 62 drawing of 806 bytes (--import turns any picture into one)");
      case BitmapLoad::Loaded: break;
    }
  }
  const ToneTables tables =
      buildToneTables(runtime, command.seed.value_or(static_cast<std::uint64_t>(runtime.clock().timeOfDayCs())));
  // The command line names files as the host does; the program holds them as DOS did.
  const std::optional<std::string> pictureName =
      command.importing ? std::optional(rt::dosNameOf(drawingName)) : std::nullopt;
  // False stands for a canvas without a white cell. No picture name means that only the sound is
  // written, since the drawing already exists as a file.
  if (!writeDrawingFiles(runtime, tables, canvas, rt::dosNameOf(soundName), pictureName))
    return refuse(runtime, command.picture,
                  command.importing ? "no pixel reaches the threshold " + std::to_string(command.threshold) +
                                          ": the drawing is all black (a lower --threshold takes darker pixels)"
                                    : "the drawing is all black: there is nothing to hear");
  if (command.preview) {
    // The drawing's proportions: its columns' mean spacing in Hz over the seconds of a row.
    const double columnHz = (tables.frequencyHz[kColumns] - tables.frequencyHz[1]) / (kColumns - 1);
    const double rowSeconds = static_cast<double>(kRowSamples) / soundfile::kSampleRateHz;
    std::string error;
    if (!preview::writeGeneratedPreview(soundName, *command.preview, columnHz / rowSeconds, error)) {
      rt::tellOperator(runtime.programName() + ": " + *command.preview + ": " + error);
      return kRefusedStatus;
    }
  }
  if (!command.quiet) {
    const int rows = highestUsedRow(canvas);
    // Four bytes of header and two for each of a row's 3900 samples: 10 rows make 78004 bytes.
    std::printf("%s: the drawing's %d rows, %d bytes\n", soundName.c_str(), rows, 4 + 2 * kRowSamples * rows);
    if (pictureName) std::printf("%s: the drawing made of %s\n", drawingName.c_str(), command.picture.c_str());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace cascata::riscotom
