/*
 * Keeps the program's description, usage line and table of exit statuses in one constant object,
 * built on the first call and alive until the program ends, so a caller may hold on to the
 * returned reference.
 */
#include "fotosom/program_about.hpp"

namespace cascata::fotosom {

const host::ProgramAbout& programAbout() {
  // Statuses 0, 5, 100 and 254 are also asserted in the converter tests: keep both in step.
  static const host::ProgramAbout about{
      "fotosom",
      "turns a picture into a sound file (WAV, or MMV for MMSSTV) that paints the picture on a receiving station's waterfall. Without arguments, its screens ask for the values and a 24-bit BMP picture; given pictures (PNG, JPEG or BMP), it converts them without a screen, several at a time.",
      {"[OPTIONS] PICTURE..."},
      {},
      {
      {"0", "the sound file was written, or the operator left with Esc"},
      {"1", "given arguments, a picture was refused (one line says why) and nothing was written for it"},
      {"2..103", "a file could not be read or written, with DOS's code (2 not found, 3 no such folder, 5 access denied, 100 read error, 101 write error)"},
      {"254", "the graphics screen could not be started"},
      }};
  return about;
}

}  // namespace cascata::fotosom
