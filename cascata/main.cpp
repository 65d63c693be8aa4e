// cascata: the station's tool beside the six programs. `cascata SUBCOMMAND ...`; each
// subcommand is a file of its own in this folder.
#include <cstdio>
#include <string>
#include <string_view>

#include "cascata/subcommand.hpp"
#include "platform/cli/command_line.hpp"
#include "platform/cli/help_text.hpp"
#include "platform/runtime/operator_channel.hpp"

namespace {

using namespace cascata;

std::string overview() {
  std::vector<cli::HelpEntry> entries;
  // The help lists the same table that main dispatches on, so a new entry appears here by itself,
  // in the table's order.
  for (const station::Subcommand& subcommand : station::subcommands()) entries.push_back({subcommand.name, subcommand.purpose});
  return cli::wrapped("cascata: the station's tool for the sounds the suite makes.") + "\n" +
         "Usage: cascata SUBCOMMAND [ARGUMENTS]   (cascata SUBCOMMAND --help tells more)\n"
         "       cascata --help | --version\n\nSubcommands:\n" +
         cli::helpList(entries);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    rt::tellOperator("cascata: a subcommand is needed");
    rt::tellOperator("Usage: cascata SUBCOMMAND [ARGUMENTS]   (cascata --help lists them)");
    return cli::kBadArgumentStatus;
  }
  const std::string_view first = argv[1];
  if (first == "-h" || first == "--help") {
    std::fputs(overview().c_str(), stdout);
    return 0;
  }
  if (first == "--version") {
    std::printf("cascata (Cascata) %s\n", cli::kSuiteVersion);
    return 0;
  }
  // Names are compared whole and with case, so "Send" or "rep" falls through to the error below,
  // as does an option not handled above.
  for (const station::Subcommand& subcommand : station::subcommands()) {
    if (first != subcommand.name) continue;
    const std::string name = std::string("cascata ") + subcommand.name;
    // The subcommand gets the arguments shifted by one, with its full name in slot 0: `cascata
    // report a.wav` arrives as argc 2 with "cascata report" and "a.wav". The string lives in this
    // loop body, which is long enough because run returns before the body is left.
    argv[1] = const_cast<char*>(name.c_str());
    return subcommand.run(argc - 1, argv + 1);
  }
  rt::tellOperator("cascata: no subcommand \"" + std::string(first) + "\"");
  rt::tellOperator("Usage: cascata SUBCOMMAND [ARGUMENTS]   (cascata --help lists them)");
  return cli::kBadArgumentStatus;
}
