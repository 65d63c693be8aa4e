/*
 * Does assina's work from the command line: it moves into the given folder, takes the settings
 * there, draws the call sign, then either prints what a dry run would change or writes the files.
 * runIdCommand drives the steps in order and leaves locking, editing and writing to the calls it
 * shares with the screens, so both ways of running treat the files alike. Its own refusals go out
 * through tellOperator and return kRefusedStatus, while results go to standard output through
 * printLine.
 */
#include "assina/id_command.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "assina/file_names.hpp"
#include "assina/id_sound.hpp"
#include "assina/id_work.hpp"
#include "assina/settings_changes.hpp"
#include "assina/settings_files.hpp"
#include "platform/runtime/operator_channel.hpp"
#include "platform/runtime/process_list.hpp"
#include "platform/runtime/runtime.hpp"
#include "preview/preview_options.hpp"
#include "soundfile/sound_file_format.hpp"

namespace cascata::assina {

namespace {

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Gives a clause, not a sentence: the caller puts the file name before it, which the "it" of some
// texts refers to, and "; nothing was written" after it. A new text therefore needs no full stop.
// Only MissingKey, EmptyValue and ValueTooLong use problem.what.
std::string problemText(const SettingsProblem& problem) {
  using Kind = SettingsProblem::Kind;
  switch (problem.kind) {
    case Kind::LevelTooLow:
      return "MMSSTV's digital output level is below " + std::to_string(kLowestOutputLevel) +
             "; raise it in its Setup TX";
    case Kind::EmptyCallSign: return "there is no call sign; enter it in MMSSTV's setup";
    case Kind::LevelUnreadable: return "MMSSTV's digital output level is not a number; set it in its Setup TX";
    case Kind::MissingKey: return "there is no " + inQuotes(problem.what);
    case Kind::EmptyValue: return inQuotes(problem.what) + " has no value to replace";
    case Kind::ValueTooLong: return "the value of " + inQuotes(problem.what) + " is too long";
    case Kind::FolderUnknown: return "it names no History folder inside MMSSTV's folder";
    case Kind::FileTooLarge:
      return "it does not fit the " + std::to_string(kSettingsCapacityBytes) + " bytes assina edits";
  }
  return {};
}

void printLine(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  // Flushed after each line, so that a reader on a pipe gets it at once instead of when the buffer
  // fills.
  std::fflush(stdout);
}

}  // namespace

int runIdCommand(rt::Runtime& runtime, const IdCommand& command) {
  const std::string name = runtime.programName();
  std::error_code error;
  // Named from where assina was started, before it goes into MMSSTV's folder.
  const std::optional<std::filesystem::path> previewName =
      command.preview ? std::optional(std::filesystem::absolute(*command.preview)) : std::nullopt;
  // From here on the bare file names of file_names.hpp resolve inside the folder. With the error
  // argument a bad folder is reported below instead of thrown.
  std::filesystem::current_path(command.folder, error);
  if (error) {
    rt::tellOperator(name + ": " + inQuotes(command.folder) + ": " + error.message());
    return kRefusedStatus;
  }
  const std::string settingsName(kSettingsFileName);
  if (!settingsFilePresent(runtime)) {
    rt::tellOperator(name + ": there is no " + settingsName + " in " + inQuotes(command.folder) +
                     "; name MMSSTV's folder, or start assina there");
    return kRefusedStatus;
  }
  // Holds the settings lock as well as the bytes, so it has to live until the last write.
  IdWork work;
  if (auto problem = takeSettings(runtime, work)) {
    rt::tellOperator(name + ": " + settingsName + ": " + problemText(*problem) +
                     "; nothing was written");
    return kRefusedStatus;
  }
  // Drawn before the dry run branches off, because the number of samples depends on the lit
  // pixels.
  const IdPicture picture = idPictureOf(runtime, work.settings.callSign);
  if (command.dryRun) {
    for (const ChangedLine& line : changedLines(work.settingsBytes, work.editedBytes))
      printLine(settingsName + ":" + std::to_string(line.number) + ": " + line.before + " -> " + line.after);
    printLine("would write " + std::string(kIdSoundFileName) + " (" + std::to_string(idSampleCount(picture)) +
              " samples of " + work.settings.callSign + "), then " + std::string(kBackupFileName) + " and " +
              settingsName);
    return 0;
  }
  // MMSSTV writes its settings when it closes, over the edit made while it ran.
  if (rt::programRunning("mmsstv.exe")) {
    rt::tellOperator(name + ": MMSSTV is running and would write its settings over the edit when it closes; "
                            "close it and run assina again. Nothing was written");
    return kRefusedStatus;
  }
  // Has to come before writeIdFiles: a file that cannot be replaced then ends the run while the
  // old files are all still in place.
  checkFilesReplaceable(runtime);
  writeIdFiles(runtime, work, picture, makeSineTable());
  if (previewName) {
    // The ID's proportions: its columns' spacing in Hz over a row's two passes of 1360 samples.
    constexpr double kColumnHz = (2470.5 - 1264.0) / (kPictureColumns - 1);
    // A nominal length, the same for every row. A row with 9 lit pixels has weight 10 and 136
    // samples a pixel, so it really sounds 2 x 9 x 136 = 2448 samples, not 2720.
    constexpr double kRowSeconds = 2.0 * 1360 / soundfile::kSampleRateHz;
    std::string failure;
    // Works on the sound file just written, so it must follow writeIdFiles.
    if (!preview::writeGeneratedPreview(kIdSoundFileName, *previewName, kColumnHz / kRowSeconds, failure)) {
      rt::tellOperator(name + ": " + previewName->string() + ": " + failure);
      return kRefusedStatus;
    }
  }
  if (!command.quiet) {
    printLine(std::string(kIdSoundFileName) + ": the ID of " + work.settings.callSign + " at level " +
              std::to_string(work.settings.outputLevel));
    printLine(std::string(kBackupFileName) + ": " + settingsName + " as it was");
    // The folder already ends in a backslash, so the name is joined straight on, as editedSettings
    // does for "MVID=".
    printLine(settingsName + ": set up to play " + work.settings.mmsstvFolder + std::string(kIdSoundFileName));
  }
  return 0;
}

}  // namespace cascata::assina
