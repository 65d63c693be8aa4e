/*
 * Starts the program in one of two ways. When the command line gave work, the options become a
 * checked job that runs without title or prompts; otherwise the interactive program is launched.
 */
#include <variant>

#include "politon/program_about.hpp"
#include "platform/host/launch.hpp"
#include "politon/command_line.hpp"
#include "politon/politon_program.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout& about = cascata::politon::programAbout();
  cascata::cli::CommandLine line(cascata::host::programHelp(about));
  cascata::politon::CommandOptions options;
  cascata::politon::addOptions(line, options);
  if (auto status = line.parse(argc, argv)) return *status;
  if (line.given()) {
    auto job = cascata::politon::jobOf(line, options);
    // The status must be ruled out first, since std::get below throws when the variant holds an
    // int.
    if (const int* status = std::get_if<int>(&job)) return *status;
    const auto& textJob = std::get<cascata::politon::TextJob>(job);
    // The job tells what it wrote in its own result line.
    const cascata::host::CommandRun run{
        textJob.play ? cascata::host::CommandClock::Wall : cascata::host::CommandClock::Virtual, true, false};
    // The lambda holds textJob by reference, and textJob refers into job, so job must outlive this
    // call.
    return cascata::host::launchCommand(
        about, [&](cascata::Pc& pc) { return cascata::politon::runTextJob(pc, textJob); }, run);
  }
  return cascata::host::launchProgram(about, cascata::politon::runPoliton);
}
