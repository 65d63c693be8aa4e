#pragma once
#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

namespace cascata::cli {

// One line of a help list: what it names ("-o, --output FILE", "CASCATA_AUDIO", "98") and what
// it means.
struct HelpEntry {
  std::string term;
  std::string meaning;
};

struct HelpSection {
  std::string title;  // "Environment", "Exit status"
  std::vector<HelpEntry> entries;
};

// Everything --help says of a program besides its options; the man page is made from the same.
struct ProgramHelp {
  std::string name;
  std::string purpose;              // one or two sentences: what it does
  std::vector<std::string> usages;  // what follows the name on a usage line, the main one first
  std::vector<HelpSection> sections;
  std::string closing;  // a last paragraph: where to read more
  bool screens = true;  // started without arguments the program shows its screens
};

// The suite's one command line. Every program spells its options the same way: GNU long
// options (--output FILE, --output=FILE, short ones grouped), -h/--help, --version, and, once a
// program registers options of its own, --quiet and -o/--output FILE ("-" for standard
// output). A mistake is one line on standard error naming it, then the program's usage line,
// and status 98. Started with no arguments, the program is its screens; a program that
// registered nothing refuses every argument but --help and --version.
//
//   cli::CommandLine line(host::programHelp(about));   // about: the program's program_about.cpp
//   int widthHz = 2000;
//   line.app().add_option("--width", widthHz, "the picture's width on the waterfall")
//       ->type_name("HZ")->check(CLI::Range(500, 2400));
//   line.app().add_option("pictures", pictures, "the pictures")->required()->type_name("PICTURE...");
//   line.addOutput("the sound file, - for standard output");
//   if (auto status = line.parse(argc, argv)) return *status;   // --help, --version, a mistake
//   if (line.given()) return host::launchCommand(about, ...);   // line.output(), line.quiet()
//   return host::launchProgram(about, ...);                     // the screens, as always
class CommandLine {
 public:
  explicit CommandLine(ProgramHelp help);

  // Where the program adds its own options and positional arguments. Adding any turns on
  // --quiet.
  CLI::App& app();
  // -o/--output FILE, with what it names; a program whose output is not one file leaves it out
  // or adds its own.
  void addOutput(const std::string& meaning);

  // The run ends here with this status (--help and --version 0, a mistake 98), or goes on.
  std::optional<int> parse(int argc, const char* const* argv);

  // Whether the program was given any argument: it runs without its screens.
  bool given() const { return given_; }
  bool quiet() const { return quiet_; }
  const std::string& output() const { return output_; }
  static bool isStandardOutput(const std::string& name) { return name == "-"; }

  const ProgramHelp& help() const { return help_; }
  // The whole --help text: purpose, usage, options, the sections and the closing paragraph.
  std::string helpText();
  // The line a mistake is followed by: the program's main command line.
  std::string usageLine() const;

 private:
  bool takesArguments() const;
  // --quiet joins once the program has options of its own.
  void addQuiet();

  ProgramHelp help_;
  CLI::App app_;
  bool quiet_ = false;
  bool given_ = false;
  bool quietAdded_ = false;
  std::string output_;
};

inline constexpr int kBadArgumentStatus = 98;
inline constexpr const char* kSuiteVersion = CASCATA_VERSION;

}  // namespace cascata::cli
