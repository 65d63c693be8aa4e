#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace cascata::rt {
class Runtime;
}

namespace cascata::riscotom {

// Exit status of a command-line run that had nothing to write or a picture it could not use.
inline constexpr int kRefusedStatus = 1;
inline constexpr int kDefaultThreshold = 128;

struct DrawingCommand {
  std::string picture;                 // a drawing (88 x 62, one bit), or with importing any picture
  bool importing = false;              // scale the picture to 88 x 62 and threshold it first
  int threshold = kDefaultThreshold;   // grey level from which a pixel is white
  std::optional<std::string> output;   // the files' name without extension
  std::optional<std::uint64_t> seed;   // of the column offsets; the virtual clock's time of day otherwise
  bool quiet = false;                  // no result lines
  std::optional<std::string> preview;  // the waterfall picture of the sound, when asked
};

// The editor's "Gerar arquivos" without its screen: the drawing's sound to NAME.mmv (NAME the
// output given, else the picture's name without its extension) and, when importing, the
// drawing made of the picture to NAME.bmp; the files go in place together. A picture that
// cannot be used, or a drawing with nothing white, is one line on standard error and
// kRefusedStatus, with nothing written. A preview that cannot be drawn is one line and
// kRefusedStatus, the files written standing. Must run inside runtime.run: an I/O failure ends it
// with the run-time's report.
int runDrawingCommand(rt::Runtime& runtime, const DrawingCommand& command);

}  // namespace cascata::riscotom
