/*
 * Measures a sound file against a frequency band and prints the result as text or JSON. The band's
 * text is parsed by bandOf, which leans on number for each half, and is settled before the file is
 * opened. The measuring and the wording are left to the preview library.
 */
#include "cascata/report_command.hpp"

#include <charconv>
#include <cstdio>
#include <optional>

#include "cascata/command_words.hpp"
#include "preview/signal_report.hpp"

namespace cascata::station {

namespace {

cli::ProgramHelp reportHelp() {
  return {.name = "cascata report",
          .purpose = "Tells what a station checks before it sends a sound file: its length and rate, its peak level "
                     "in dBFS, how many samples sit at full scale, the band that holds 99 % of its power and how far "
                     "the power outside a band lies below the whole, and a verdict: clean, clipped (two or more "
                     "samples in a row at full scale), wide (the 99 % reach outside the band) or silent.",
          .usages = {"FILE [--band LOW-HIGH] [--json]"},
          .sections = {exitStatuses()},
          .closing = "The verdict does not change the exit status; --json gives it to scripts as \"verdict\".",
          .screens = false};
}

// Takes the text only if the whole of it is a number: from_chars stops at the first character that
// does not fit, so "300Hz" ends early and is refused, as are an empty text and one with a leading
// space.
std::optional<double> number(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Splits at the first dash: "300-2700" gives 300 and 2700. "-5-10" has an empty left half and
// fails there, so a negative low edge cannot get through.
std::optional<preview::Band> bandOf(const std::string& text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) return std::nullopt;
  const auto low = number(std::string_view(text).substr(0, dash)), high = number(std::string_view(text).substr(dash + 1));
  // Equal edges are refused with reversed ones, so a band that is returned has some width.
  if (!low || !high || *low < 0 || *low >= *high) return std::nullopt;
  return preview::Band{*low, *high};
}

}  // namespace

int runReportCommand(int argc, const char* const* argv) {
  cli::CommandLine line(reportHelp());
  CLI::App& app = line.app();
  std::string file, bandText = "300-2700";
  bool json = false;
  app.add_option("--band", bandText, "the band the signal should stay in (default 300-2700)")->type_name("LOW-HIGH");
  app.add_flag("--json", json, "the report as one JSON object, for scripts");
  app.add_option("file", file, "the sound file: WAV, FLAC or MMV")->type_name("FILE")->required();
  if (argc < 2) return fileNeeded(line);
  if (auto status = line.parse(argc, argv)) return *status;
  // The default text takes the same way as a typed one, so it must stay valid for bandOf.
  const std::optional<preview::Band> band = bandOf(bandText);
  if (!band) return mistake(line, "--band " + bandText + ": give it as LOW-HIGH in Hz, LOW below HIGH (300-2700)");

  preview::Sound sound;
  std::string error;
  if (!preview::readSound(file, sound, error)) return fileFailure(line, error);
  const preview::SignalReport report = preview::reportSignal(sound, *band);
  const std::string text = json ? preview::reportJson(file, sound, report) : preview::reportText(file, sound, report);
  // --json prints even with --quiet, since a script that asks for the object needs it.
  if (!line.quiet() || json) std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace cascata::station
