/*
 * Turns a program's arguments into settings, or into a status with which it ends at once. The
 * program registers its options through app and addOutput before it calls parse, which adds
 * --quiet where it applies, turns away arguments given to a program that registered none, and
 * leaves the rest to CLI11. The help text is composed here instead of by CLI11, from the
 * registered options and the program's ProgramHelp. given_ turns true once a parse ends without
 * help, version or mistake.
 */
#include "platform/cli/command_line.hpp"

#include <cstdio>
#include <string_view>

#include "platform/cli/help_text.hpp"
#include "platform/runtime/operator_channel.hpp"

namespace cascata::cli {

namespace {

constexpr const char* kHelpFlags = "-h,--help";
constexpr const char* kVersionFlag = "--version";

// The name of an option's value as the program gave it, without what CLI11 adds of its checks
// ("HZ:INT in [500 - 2400]"): the option's own description says the limits in words.
std::string valueName(const CLI::Option& option) {
  // A name without a colon, such as FILE, is kept whole, since find then gives npos.
  const std::string name = option.get_type_name();
  return name.substr(0, name.find(':'));
}

bool isHelp(std::string_view argument) { return argument == "-h" || argument == "--help"; }

}  // namespace

// app_ reads the member help_, not the moved-from parameter; this works because help_ is declared,
// and so initialized, before app_.
CommandLine::CommandLine(ProgramHelp help) : help_(std::move(help)), app_(help_.purpose, help_.name) {
  app_.set_help_flag(kHelpFlags, "show this help and end");
  app_.set_version_flag(kVersionFlag, std::string(help_.name) + " (Cascata) " + kSuiteVersion,
                        "show the version and end");
}

CLI::App& CommandLine::app() { return app_; }

void CommandLine::addOutput(const std::string& meaning) {
  app_.add_option("-o,--output", output_, meaning)->type_name("FILE");
}

// The flags this class adds by itself do not count. get_name prefers the long name, so -h,--help
// is matched as --help.
bool CommandLine::takesArguments() const {
  return app_.get_options([](const CLI::Option* option) {
           const std::string name = option->get_name();
           return name != "--help" && name != kVersionFlag && name != "--quiet";
         }).size() > 0;
}

void CommandLine::addQuiet() {
  // Both parse and helpText come through here, and CLI11 throws when a name is registered twice.
  if (quietAdded_ || !takesArguments()) return;
  app_.add_flag("-q,--quiet", quiet_, "no progress and no result lines: only errors");
  quietAdded_ = true;
}

std::string CommandLine::usageLine() const {
  const std::string usage = help_.usages.empty() ? "[OPTIONS]" : help_.usages.front();
  return "Usage: " + help_.name + " " + usage + "   (" + help_.name + " --help tells more)";
}

std::optional<int> CommandLine::parse(int argc, const char* const* argv) {
  if (argc < 2) return std::nullopt;
  addQuiet();
  const std::string_view first = argv[1];
  // With no options registered, just a lone -h, --help or --version gets past this; --help
  // followed by another word is refused too.
  if (!takesArguments() && !(argc == 2 && (isHelp(first) || first == kVersionFlag))) {
    rt::tellOperator(help_.name + ": takes no arguments (given \"" + std::string(first) + "\"); " + help_.name +
                     " --help says how it is set up");
    return kBadArgumentStatus;
  }
  // CLI11 reports help and version as exceptions derived from ParseError, so their handlers must
  // come before its own, or --help would end with status 98.
  try {
    app_.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion& version) {
    std::printf("%s\n", version.what());
    return 0;
  } catch (const CLI::ParseError& error) {
    rt::tellOperator(help_.name + ": " + error.what());
    rt::tellOperator(usageLine());
    return kBadArgumentStatus;
  }
  given_ = true;
  return std::nullopt;
}

std::string CommandLine::helpText() {
  addQuiet();
  const std::string& name = help_.name;
  std::string text = wrapped(name + ": " + help_.purpose) + "\n";
  // The first usage line takes this lead; later ones get seven blanks and align under it.
  std::string lead = "Usage: ";
  if (help_.screens) {
    text += lead + name + "   (no arguments: the program's screens; start it in the folder of its files)\n";
    lead = "       ";
  }
  for (const std::string& usage : help_.usages) {
    text += lead + name + " " + usage + "\n";
    lead = "       ";
  }
  text += "       " + name + " --help | --version\n";

  std::vector<HelpEntry> options, arguments;
  for (const CLI::Option* option : app_.get_options()) {
    if (option->nonpositional()) {
      std::string term;
      for (const std::string& shortName : option->get_snames()) term += "-" + shortName + ", ";
      for (const std::string& longName : option->get_lnames()) term += "--" + longName + ", ";
      // Drops the last comma and blank. A nonpositional option has at least one name, so there are
      // two characters to drop.
      term.resize(term.size() - 2);
      // Flags have type size 0 and show no value, while the output option becomes "-o, --output
      // FILE".
      if (option->get_type_size() != 0) term += " " + valueName(*option);
      options.push_back({term, option->get_description()});
    } else {
      arguments.push_back({valueName(*option), option->get_description()});
    }
  }
  if (!arguments.empty()) text += "\nArguments:\n" + helpList(arguments);
  text += "\nOptions:\n" + helpList(options);
  for (const HelpSection& section : help_.sections) text += "\n" + section.title + ":\n" + helpList(section.entries);
  if (!help_.closing.empty()) text += "\n" + wrapped(help_.closing);
  return text;
}

}  // namespace cascata::cli
