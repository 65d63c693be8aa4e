/*
 * Holds the fixed description of the program that main uses for the command line's help and for
 * both ways of launching. The status texts are written out by hand, so a change to the exit
 * constants has to be repeated here.
 */
#include "politon/program_about.hpp"

namespace cascata::politon {

const host::ProgramAbout& programAbout() {
  // Built once, on the first call, and kept until exit, so the reference handed out stays valid.
  static const host::ProgramAbout about{
      "politon",
      "turns up to three short lines of text into tones that write them on a waterfall, played through the sound card or written to a WAV or MMV file.",
      {"[OPTIONS] -o FILE LINE1 [LINE2 [LINE3]]", "[OPTIONS] --play LINE1 [LINE2 [LINE3]]", "[OPTIONS] (-o FILE | --play) --text-file FILE"},
      {.soundCard = true},
      {
      {"0", "the sound was written or played"},
      {"1", "the operator left at the menu or at an empty prompt"},
      {"2", "the sound does not fit in extended memory"},
      {"3..103", "a file could not be read or written, with DOS's code (3 no such folder, 5 access denied, 100 read error, 101 write error)"},
      {"16", "no sound card answered, or it stopped interrupting"},
      {"254", "the graphics screen could not be started"},
      }};
  return about;
}

}  // namespace cascata::politon
