#include "platform/host/launch.hpp"

#include <array>
#include <cstdio>
#include <memory>

#include "platform/host/audio/audio_backend.hpp"
#include "platform/host/last_resort.hpp"
#include "platform/host/serial/ptt_lines.hpp"
#include "platform/host/serial/rigctld_ptt.hpp"
#include "platform/host/serial/serial_backend.hpp"
#include "platform/host/serial/serial_trace.hpp"
#include "platform/host/station_config.hpp"
#include "platform/host/terminal/host_terminal.hpp"
#include "platform/runtime/code_page_850.hpp"
#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

namespace {

constexpr int kBadSetupStatus = 98;

// A display that is never there: the graphics library reports it at start-up.
class NoDisplay final : public DisplayBackend {
 public:
  explicit NoDisplay(std::string reason) : reason_(std::move(reason)) {}
  void service(rt::WaitKind) override {}
  bool openDisplay(std::string& reason) override {
    reason = reason_;
    return false;
  }
  void showFatalMessage(const std::string&) override {}

 private:
  std::string reason_;
};

// What the serial ports' connectors are wired to, with the trace that watches them.
struct SerialWiring {
  std::unique_ptr<SerialTrace> trace;
  std::unique_ptr<RigctldKeyer> rig;
  std::array<std::unique_ptr<SerialBackend>, 4> ports;

  // Every connector unkeyed, past the program and its devices, for an end that cannot wait.
  void dropAllLines() {
    for (const auto& port : ports)
      if (port) port->setControlLines(false, false);
  }
};

// Declared in the order they are made; the audio and the serial backends outlive the Pc whose
// devices use them.
struct Station {
  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<AudioBackend> audio;
  SerialWiring serial;
  std::unique_ptr<Pc> pc;
  std::unique_ptr<DisplayBackend> display;

  // Taken apart last made first: each part may still use the ones made before it.
  void clear() {
    display.reset();
    pc.reset();
    if (runtime) runtime->setHeartbeat(nullptr);
    serial = {};
    audio.reset();
    runtime.reset();
  }
};

void makeStation(Station& station, const std::string& programName, bool wallClock, const StationConfig& config) {
  station.clear();
  std::unique_ptr<rt::Clock> clock;
  if (wallClock)
    clock = std::make_unique<rt::RealClock>();
  else
    clock = std::make_unique<rt::VirtualClock>();
  station.runtime = std::make_unique<rt::Runtime>(programName, std::move(clock));
  station.pc = std::make_unique<Pc>(*station.runtime, config.devices);
}

// The first display of the list that opens, on its own clock; failures before it are told.
// Nothing opened gives the reasons, all in one line.
std::string openDisplay(Station& station, const std::string& programName, const StationConfig& config) {
  std::string failed, reasons;
  for (const DisplayEntry* entry : config.displays) {
    makeStation(station, programName, entry->wallClock, config);
    std::string reason;
    station.display = entry->create(*station.pc, config, reason);
    if (station.display) {
      if (!reasons.empty())
        rt::tellOperator(programName + ": no " + failed + " (" + reasons + "); running " + entry->name);
      return {};
    }
    failed += (failed.empty() ? "" : ", ") + std::string(entry->name);
    reasons += (reasons.empty() ? "" : "; ") + reason;
  }
  // Nothing could be opened: the program learns it when it starts its graphics screen.
  makeStation(station, programName, true, config);
  if (reasons.empty()) reasons = "no display";
  station.display = std::make_unique<NoDisplay>(reasons);
  return "no " + failed + " (" + reasons + ")";
}

bool attachAudio(Station& station, const StationConfig& config) {
  std::string reasons;
  const AudioSettings settings = audioSettingsForClock(config.audio, !station.runtime->clock().isVirtual());
  station.audio = createAudioBackend(settings, reasons);
  if (!station.audio) {
    const bool named = reasons.rfind(kAudioVariable, 0) == 0;
    rt::tellOperator(station.runtime->programName() + ": " + (named ? "" : std::string(kAudioVariable) + ": ") + reasons);
    return false;
  }
  station.pc->devices.attachAudio(station.audio.get());
  // null taken because nothing before it in the list opened: a program that transmits says so.
  const bool askedForNull = settings.backends.rfind("null", 0) == 0;
  station.pc->devices.setSoundDeviceMissing(station.audio->name() == "null" && !askedForNull);
  return true;
}

// The backends are made now but a host device opens only when the program first uses it.
bool attachSerial(Station& station, const SerialSettings& settings) {
  if (!settings.tracePath.empty()) {
    std::string reason;
    station.serial.trace = SerialTrace::open(settings.tracePath, station.runtime->clock(), reason);
    if (!station.serial.trace) {
      rt::tellOperator("CASCATA_SERIAL_TRACE: " + reason);
      return false;
    }
  }
  if (settings.rigctld) {
    station.serial.rig = std::make_unique<RigctldKeyer>(*settings.rigctld, station.runtime->programName());
    station.runtime->setHeartbeat([rig = station.serial.rig.get()] { rig->beat(); });
  }
  for (std::size_t index = 0; index < settings.ports.size(); ++index) {
    const int portNumber = static_cast<int>(index) + 1;
    std::string reason;
    std::unique_ptr<SerialBackend> backend = createSerialBackend(settings.ports[index], reason);
    // The trace shows the lines on the connector, after the interface's choice of lines.
    if (backend && station.serial.trace)
      backend = std::make_unique<TracedSerial>(std::move(backend), *station.serial.trace, portNumber);
    backend = withPttLines(std::move(backend), settings.pttLines);
    if (station.serial.rig)
      backend = std::make_unique<RigKeyedSerial>(std::move(backend), *station.serial.rig, portNumber);
    if (!backend) continue;
    station.serial.ports[index] = std::move(backend);
    station.pc->devices.attachSerial(static_cast<int>(index), station.serial.ports[index].get());
  }
  return true;
}

// One line for each file the run put in place, named as the operator's shell shows it.
void tellWrittenFiles(const rt::Runtime& runtime, std::FILE* stream) {
  for (const std::string& name : runtime.writtenFiles()) {
    const std::string line = runtime.programName() + ": " + rt::utf8OfCp850(name) + " written\n";
    std::fwrite(line.data(), 1, line.size(), stream);
  }
  std::fflush(stream);
}

void warnOfMisspeltVariables(const std::string& programName) {
  for (const std::string& warning : misspeltVariableWarnings(programName, processVariableNames()))
    rt::tellOperator(warning);
}

int launchStation(const ProgramAbout& about, const std::function<void(Pc&)>& program, ProgramScreen screen) {
  const std::string& programName = about.name;
  rt::installStopSignals();
  warnOfMisspeltVariables(programName);
  const ProgramDisplay shown{screen == ProgramScreen::Text, standardStreamsAreTerminal()};
  const CheckedStationConfig checked = readStationConfig(processEnvironment(), shown, about.uses);
  for (const std::string& problem : checked.problems) rt::tellOperator(problem);
  if (!checked.problems.empty()) return kBadSetupStatus;

  Station station;
  const std::string noDisplay = openDisplay(station, programName, checked.config);
  // A text-mode program starts no graphics to learn it, and would wait for keys that never come.
  if (!noDisplay.empty() && screen == ProgramScreen::Text) {
    rt::tellOperator(std::string(kDisplayVariable) + ": " + noDisplay);
    return kBadSetupStatus;
  }
  // Chosen by default where no display is, with no script, a graphics program would wait at its
  // first prompt for keys nobody can type.
  const bool headlessByDefault = station.runtime->clock().isVirtual() && processEnvironment()(kDisplayVariable).empty();
  if (screen == ProgramScreen::Graphics && headlessByDefault && checked.config.script.empty()) {
    rt::tellOperator(programName + ": no display to open its window on; start it where there is one, or with " +
                     "CASCATA_DISPLAY=headless and a script in CASCATA_SCRIPT");
    return kBadSetupStatus;
  }
  if (!attachAudio(station, checked.config) || !attachSerial(station, checked.config.serial)) return kBadSetupStatus;
  station.runtime->setHost(station.display.get());
  int status;
  {
    const LastResort unkeyAnyway(programName, [&] { station.serial.dropAllLines(); });
    status = station.runtime->run([&] { program(*station.pc); });
  }
  station.display->finish();
  // As DOS left it on the screen: the last text page stays where the operator can read it, unless
  // a signal ended the run; one that comes while the page is held ends it as it would the run.
  if (station.pc->screen.mode() == gfx::DisplayMode::Text && writeLastPage(station.pc->screen) &&
      !station.runtime->stoppedBySignal()) {
    station.display->holdLastPage();
    if (const int signalNumber = rt::pendingStopSignal(); signalNumber != 0) status = 128 + signalNumber;
  }
  tellWrittenFiles(*station.runtime, stdout);
  if (std::string stalls = station.audio->stallReport(); !stalls.empty()) rt::tellOperator(stalls);
  station.clear();
  return status;
}

int launchCommandStation(const ProgramAbout& about, const std::function<int(Pc&)>& command, const CommandRun& run) {
  const std::string& programName = about.name;
  rt::installStopSignals();
  warnOfMisspeltVariables(programName);
  const CheckedStationConfig checked = readStationConfig(processEnvironment(), {}, about.uses);
  for (const std::string& problem : checked.problems) rt::tellOperator(problem);
  if (!checked.problems.empty()) return kBadSetupStatus;

  Station station;
  makeStation(station, programName, run.clock == CommandClock::Wall, checked.config);
  if (!attachAudio(station, checked.config) || !attachSerial(station, checked.config.serial)) return kBadSetupStatus;
  int status;
  {
    const LastResort unkeyAnyway(programName, [&] { station.serial.dropAllLines(); });
    status = station.runtime->run([&] {
      if (const int ended = command(*station.pc); ended != 0) station.runtime->halt(ended);
    });
  }
  if (!run.quiet) tellWrittenFiles(*station.runtime, run.dataOnStandardOutput ? stderr : stdout);
  if (std::string stalls = station.audio->stallReport(); !stalls.empty()) rt::tellOperator(stalls);
  station.clear();
  return status;
}

// Outside the run: nothing was keyed yet, or the run has given everything back.
int withInternalFailuresTold(const std::string& programName, const std::function<int()>& launch) {
  try {
    return launch();
  } catch (const std::exception& failure) {
    rt::tellOperator(programName + ": internal failure (" + failure.what() + "); ended");
    return rt::Runtime::kInternalFailureStatus;
  } catch (...) {
    rt::tellOperator(programName + ": internal failure (unknown exception); ended");
    return rt::Runtime::kInternalFailureStatus;
  }
}

}  // namespace

int launchProgram(const ProgramAbout& about, const std::function<void(Pc&)>& program, ProgramScreen screen) {
  return withInternalFailuresTold(about.name, [&] { return launchStation(about, program, screen); });
}

int launchCommand(const ProgramAbout& about, const std::function<int(Pc&)>& command, const CommandRun& run) {
  return withInternalFailuresTold(about.name, [&] { return launchCommandStation(about, command, run); });
}

}  // namespace cascata::host
