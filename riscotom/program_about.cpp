/*
 * Supplies the fixed description of the program: its name, a summary, the two forms of its command
 * line and the meaning of its exit statuses.
 */
#include "riscotom/program_about.hpp"

namespace cascata::riscotom {

const host::ProgramAbout& programAbout() {
  // Built on the first call and kept until the program ends, so the reference stays valid and
  // later calls give the same object.
  static const host::ProgramAbout about{
      "riscotom",
      "an 88 x 62 drawing editor whose drawing becomes a sound that paints it on a waterfall. Given a drawing (the one-bit BMP the editor saves), it writes its MMV sound without a screen; given --import, it first turns any picture into such a drawing and writes both.",
      {"[OPTIONS] [-o NAME] DRAWING.bmp", "[OPTIONS] [-o NAME] --import PICTURE"},
      {},
      {
      {"0", "the operator left the editor"},
      {"1", "given arguments, a picture was refused (one line says why) and nothing was written for it"},
      {"2..103", "a file could not be read or written, with DOS's code (2 not found, 3 no such folder, 5 access denied, 100 read error, 101 write error)"},
      {"254", "the graphics screen could not be started"},
      }};
  return about;
}

}  // namespace cascata::riscotom
