/*
 * Turns the environment into one StationConfig and a list of problems. Each reader takes its own
 * variables, stores what it could use and adds a line for what it could not, then the next reader
 * runs all the same, so the operator sees the faults of several variables at once. Some steps
 * build on earlier ones: the sound devices depend on the audio backends already read, and the
 * serial ports on the rigctld setting. File paths are examined here, before the run needs them.
 */
#include "platform/host/station_config.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/host/audio/sound_devices.hpp"
#include "platform/host/backend_table.hpp"

namespace cascata::host {

namespace {

// Whether a window can be had without asking: Windows always has its desktop, elsewhere a
// window needs a display server.
bool haveScreen([[maybe_unused]] const Environment& environment) {
#ifdef _WIN32
  return true;
#else
  // Either X11 or Wayland will do, and a variable set to nothing counts as not set.
  return !environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty();
#endif
}

// Keeps the order of the table, which is the order in which the displays are tried. A text-only
// entry needs both a text-mode program and a terminal, so redirected output rules it out.
std::vector<const DisplayEntry*> defaultDisplays(const Environment& environment, const ProgramDisplay& program) {
  const bool screen = haveScreen(environment);
  std::vector<const DisplayEntry*> displays;
  for (const DisplayEntry& entry : displayTable())
    if ((screen || !entry.needsScreen) && (!entry.textOnly || (program.textMode && program.onTerminal)))
      displays.push_back(&entry);
  return displays;
}

void readDisplays(const Environment& environment, const ProgramDisplay& program, CheckedStationConfig& checked) {
  const std::string list = environment(kDisplayVariable);
  // The tests for a screen and a terminal apply to the defaults alone; a list the operator gives
  // is not held against them.
  if (list.empty()) {
    checked.config.displays = defaultDisplays(environment, program);
    return;
  }
  // The result holds either the entries or the text of a problem. With a problem, the displays
  // stay empty.
  auto displays = backendsOfList(displayTable(), kDisplayVariable, kDisplayKind, list);
  if (auto* problem = std::get_if<std::string>(&displays)) {
    checked.problems.push_back(std::move(*problem));
    return;
  }
  std::vector<const DisplayEntry*>& named = std::get<std::vector<const DisplayEntry*>>(displays);
  // Remembered before the erase so that the message can name it. The pointer stays good because
  // the erase removes pointers from the list, not the entries they point to.
  const DisplayEntry* textOnly = nullptr;
  if (!program.textMode) {
    for (const DisplayEntry* entry : named)
      if (entry->textOnly) textOnly = entry;
    std::erase_if(named, [](const DisplayEntry* entry) { return entry->textOnly; });
  }
  // "terminal,headless" in a graphics program quietly goes on with headless, while "terminal"
  // alone ends up here.
  if (named.empty() && textOnly != nullptr) {
    checked.problems.push_back(std::string(kDisplayVariable) + ": the " + textOnly->name +
                               " shows text mode only, and this program draws graphics: it needs window or headless");
    return;
  }
  checked.config.displays = std::move(named);
}

// What keeps the host from reading a file it takes as input, or nothing. Only a regular file
// will do: a folder, a FIFO or a device (/dev/zero) would stop the run, hold it for ever or fill
// the memory.
std::string inputProblem(const std::string& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a regular file is accepted and a dangling one is
  // reported as missing.
  if (::stat(path.c_str(), &status) != 0) return std::strerror(errno);
  if (S_ISDIR(status.st_mode)) return "it is a folder";
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
  return {};
}

// What keeps the host from writing a file it makes, or nothing: a folder, a folder that does
// not exist, or a file that may not be written.
std::string outputProblem(const std::string& path) {
  struct stat status {};
  // An existing file is judged by its own permission. When stat fails, the file would have to be
  // made, and the folder decides instead.
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return "it is a folder";
    return ::access(path.c_str(), W_OK) == 0 ? std::string() : std::strerror(errno);
  }
  // "out.wav" has an empty parent and is checked against the current folder; "rec/out.wav" is
  // checked against "rec".
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  // Making a file needs both the right to write in the folder and the right to pass through it.
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? std::string() : std::strerror(errno);
}

// With stdio rather than a stream, which would set up a locale at every start.
bool readWholeFile(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char chunk[4096];
  while (std::size_t got = std::fread(chunk, 1, sizeof chunk, file)) text.append(chunk, got);
  // fread gives 0 at the end of the file and on an error alike; only ferror tells them apart, and
  // it must be asked before the file is closed.
  const bool read = !std::ferror(file);
  std::fclose(file);
  return read;
}

void readScript(const Environment& environment, CheckedStationConfig& checked) {
  const std::string path = environment("CASCATA_SCRIPT");
  if (path.empty()) return;
  // Looked at before it is opened: opening a FIFO would wait for its writer.
  std::string problem = inputProblem(path);
  std::string text;
  // The read can still fail after the check has passed, for instance when the file was removed in
  // between.
  if (problem.empty() && !readWholeFile(path, text)) problem = std::strerror(errno);
  if (!problem.empty()) {
    checked.problems.push_back("CASCATA_SCRIPT: cannot read the script " + shownValue(path) + ": " + problem);
    return;
  }
  // A script with an error is reported and none of its commands are kept, so the config never
  // holds part of a script.
  ParsedScript parsed = parseScript(text);
  if (!parsed.error.empty())
    checked.problems.push_back(shownValue(path) + ": " + parsed.error);
  else
    checked.config.script = std::move(parsed.commands);
}

// The devices chosen by name, looked up only where a name is given and the sound device may
// be used: listing them starts the sound server's client.
void readSoundDevices(const Environment& environment, CheckedStationConfig& checked) {
  const std::string playback = environment(kAudioDeviceVariable), capture = environment(kAudioInputDeviceVariable);
  AudioSettings& audio = checked.config.audio;
  const std::vector<std::string> backends = splitList(audio.backends);
  // An empty list means that no backend was chosen, and then the device may be used. With
  // "wav,null" it is not, and the device names are passed over without a message.
  const bool deviceUsed = backends.empty() || std::find(backends.begin(), backends.end(), "device") != backends.end();
  if ((playback.empty() && capture.empty()) || !deviceUsed) return;
  SoundDevices devices;
  std::string reason;
  if (!listSoundDevices(devices, reason)) {
    // One line is enough when the listing fails; with both variables set it names the playback
    // one.
    const char* variable = playback.empty() ? kAudioInputDeviceVariable : kAudioDeviceVariable;
    checked.problems.push_back(std::string(variable) + ": no sound devices to choose from: " + reason);
    return;
  }
  // An empty text leaves that direction's setting untouched, so playback can be chosen without
  // capture and the other way round.
  auto choose = [&](const char* variable, const std::string& text, bool isCapture, std::string& chosen) {
    if (text.empty()) return;
    std::string problem;
    chosen = deviceNamed(isCapture ? devices.capture : devices.playback, text, isCapture, problem);
    if (!problem.empty()) checked.problems.push_back(std::string(variable) + ": \"" + text + "\" " + problem);
  };
  choose(kAudioDeviceVariable, playback, false, audio.playbackDevice);
  choose(kAudioInputDeviceVariable, capture, true, audio.captureDevice);
}

void readAudio(const Environment& environment, CheckedStationConfig& checked) {
  AudioSettings& audio = checked.config.audio;
  if (const std::string list = environment(kAudioVariable); !list.empty()) {
    auto backends = backendsOfList(audioBackendTable(), kAudioVariable, kAudioKind, list);
    if (auto* problem = std::get_if<std::string>(&backends)) {
      checked.problems.push_back(std::move(*problem));
    } else {
      // The list is joined again from the table's own names, so "WAV,null" becomes "wav,null".
      // readSoundDevices relies on this when it looks for "device" in exactly that spelling.
      for (const AudioBackendEntry* entry : std::get<std::vector<const AudioBackendEntry*>>(backends))
        audio.backends += (audio.backends.empty() ? "" : ",") + std::string(entry->name);
    }
  }
  // Must follow the loop above, since it decides from audio.backends whether devices are to be
  // listed at all.
  readSoundDevices(environment, checked);
  audio.inputPath = environment("CASCATA_AUDIO_IN");
  audio.outputPath = environment("CASCATA_AUDIO_OUT");
  // The path is checked whenever it is set, whichever backends were chosen.
  if (std::string problem = audio.inputPath.empty() ? "" : inputProblem(audio.inputPath); !problem.empty())
    checked.problems.push_back("CASCATA_AUDIO_IN: cannot read " + quotedValue(audio.inputPath) + ": " + problem);
  if (std::string problem = audio.outputPath.empty() ? "" : outputProblem(audio.outputPath); !problem.empty())
    checked.problems.push_back("CASCATA_AUDIO_OUT: cannot write " + quotedValue(audio.outputPath) + ": " + problem);
}

// A setting of its own variable: unset keeps the default.
template <typename Config>
void readSetting(const Environment& environment, const char* variable,
                 bool (*parse)(std::string_view, Config&), std::string_view takes, Config& config,
                 CheckedStationConfig& checked) {
  // A variable set to nothing is treated as unset. The text in takes ends the message, after the
  // variable and the quoted value.
  const std::string text = environment(variable);
  if (!text.empty() && !parse(text, config))
    checked.problems.push_back(std::string(variable) + ": " + quotedValue(text) + " " + std::string(takes));
}

void readSerial(const Environment& environment, CheckedStationConfig& checked) {
  SerialSettings& serial = checked.config.serial;
  readSetting(environment, "CASCATA_PTT_LINES", parsePttLines, kPttLinesTakes, serial.pttLines, checked);
  // Has to be read before the ports, because serial.rigctld decides below whether a port without a
  // backend still gets a UART.
  readSetting(environment, "CASCATA_PTT", parsePttSetting, kPttSettingTakes, serial.rigctld, checked);
  for (std::size_t index = 0; index < serial.ports.size(); ++index) {
    const std::string variable = "CASCATA_COM" + std::to_string(index + 1);
    serial.ports[index] = environment(variable.c_str());
    std::string reason;
    // The backend made here only shows whether the value is usable and is dropped at once. It must
    // stay on the left of the test: with rigctld first, the call would be skipped and a bad value
    // would go unreported.
    if (createSerialBackend(serial.ports[index], reason) || serial.rigctld)
      checked.config.devices.serialPorts[index] = dev::standardSerialPort(static_cast<int>(index));
    if (!reason.empty()) checked.problems.push_back(variable + ": " + reason);
  }
  serial.tracePath = environment("CASCATA_SERIAL_TRACE");
}

void readKeepWindow(const Environment& environment, CheckedStationConfig& checked) {
  const std::string text = environment("CASCATA_KEEP_WINDOW");
  // "1" is accepted and leaves the default, which is already to keep the window.
  if (text == "0")
    checked.config.keepWindow = false;
  else if (!text.empty() && text != "1")
    checked.problems.push_back("CASCATA_KEEP_WINDOW: " + quotedValue(text) + " is neither 0 nor 1");
}

}  // namespace

CheckedStationConfig readStationConfig(const Environment& environment, const ProgramDisplay& program,
                                       const StationUse& use) {
  CheckedStationConfig checked;
  readDisplays(environment, program, checked);
  readScript(environment, checked);
  readKeepWindow(environment, checked);
  // The variables of a part the program does not use are not even read, so a bad CASCATA_COM1
  // cannot stop a program without serial ports.
  if (use.soundCard) {
    readAudio(environment, checked);
    dev::DevicesConfig& devices = checked.config.devices;
    readSetting(environment, "CASCATA_SOUND_CARD", dev::parseSoundCardSetting, dev::kSoundCardSettingTakes,
                devices.soundCard, checked);
    readSetting(environment, "CASCATA_XMS_KB", dev::parseXmsSetting, dev::kXmsSettingTakes, devices.xmsKb, checked);
  }
  if (use.serialPorts) readSerial(environment, checked);
  if (use.identifies) checked.config.identification = readIdentification(environment, checked.problems);
  return checked;
}

}  // namespace cascata::host
