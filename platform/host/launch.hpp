#pragma once
#include <functional>
#include <string>

#include "platform/host/program_arguments.hpp"
#include "platform/pc.hpp"

namespace cascata::host {

// The whole life of a program started from the command line: warns of every CASCATA_* name
// that is no setting of the suite, reads and checks the settings of what the program uses once (a bad one is told in one line and the run ends with 98 before it starts), opens
// the first display of CASCATA_DISPLAY that can be had (a comma list tried in order; by
// default a window where a display exists, else headless with the script of CASCATA_SCRIPT)
// on the clock that goes with it, builds the Pc of the configuration, runs the program through
// its exit chain and gives the exit status; each file the run wrote is told in one line on
// standard output at the end ("politon: cq.wav written"), after the last text page. A text-mode program started from a terminal is
// shown in that terminal by default.
enum class ProgramScreen { Graphics, Text };
int launchProgram(const ProgramAbout& about, const std::function<void(Pc&)>& program,
                  ProgramScreen screen = ProgramScreen::Graphics);

// A program given arguments: its work without a screen, on the Pc of the same settings (sound
// card, serial ports), through the same exit chain and stops (Ctrl+C, SIGTERM), on the virtual
// clock so that the bytes are those of its screens, or on the wall clock where it plays to a
// device as it goes. The command's result is the exit status. Each file it wrote is told in
// one result line ("politon: cq.wav written"), on standard output, or on standard error where
// the command wrote its data there (-o -); none with --quiet.
enum class CommandClock { Virtual, Wall };
struct CommandRun {
  CommandClock clock = CommandClock::Virtual;
  bool quiet = false;
  bool dataOnStandardOutput = false;
};
int launchCommand(const ProgramAbout& about, const std::function<int(Pc&)>& command, const CommandRun& run = {});

}  // namespace cascata::host
