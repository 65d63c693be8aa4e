#include "platform/host/launch.hpp"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/host/audio/audio_backend.hpp"
#include "platform/host/headless_backend.hpp"
#include "platform/host/script.hpp"
#include "platform/host/serial/serial_backend.hpp"
#include "platform/host/serial/serial_trace.hpp"
#include "platform/host/window_backend.hpp"

namespace cascata::host {

namespace {

constexpr int kBadSetupStatus = 98;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::vector<std::string> splitList(const std::string& list) {
  std::vector<std::string> names;
  std::stringstream stream(list);
  for (std::string name; std::getline(stream, name, ',');)
    if (!name.empty()) names.push_back(name);
  return names;
}

std::string defaultDisplays() {
  bool haveDisplay = !environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty();
  return haveDisplay ? "window,headless" : "headless";
}

bool readScript(std::vector<ScriptCommand>& commands) {
  std::string path = environment("CASCATA_SCRIPT");
  if (path.empty()) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "cannot read the script " << path << std::endl;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  ParsedScript parsed = parseScript(text.str());
  if (!parsed.error.empty()) {
    std::cerr << path << ": " << parsed.error << std::endl;
    return false;
  }
  commands = std::move(parsed.commands);
  return true;
}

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
  std::array<std::unique_ptr<SerialBackend>, 4> ports;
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
    serial = {};
    audio.reset();
    runtime.reset();
  }
};

Station makeStation(const std::string& programName, bool virtualClock) {
  Station station;
  std::unique_ptr<rt::Clock> clock;
  if (virtualClock)
    clock = std::make_unique<rt::VirtualClock>();
  else
    clock = std::make_unique<rt::RealClock>();
  station.runtime = std::make_unique<rt::Runtime>(programName, std::move(clock));
  station.pc = std::make_unique<Pc>(*station.runtime);
  return station;
}

bool attachAudio(Station& station) {
  std::string reasons;
  station.audio = createAudioBackend(audioSettingsFromEnvironment(!station.runtime->clock().isVirtual()), reasons);
  if (!station.audio) {
    std::cerr << "CASCATA_AUDIO: " << reasons << std::endl;
    return false;
  }
  station.pc->devices.attachAudio(station.audio.get());
  return true;
}

// Every CASCATA_COMn value is looked at before anything opens, so a bad one costs nothing.
bool checkSerialSettings(const SerialSettings& settings) {
  for (std::size_t index = 0; index < settings.ports.size(); ++index) {
    std::string reason;
    createSerialBackend(settings.ports[index], reason);
    if (!reason.empty()) {
      std::cerr << "CASCATA_COM" << index + 1 << ": " << reason << std::endl;
      return false;
    }
  }
  return true;
}

// The backends are made now but a host device opens only when the program first uses it.
bool attachSerial(Station& station, const SerialSettings& settings) {
  if (!settings.tracePath.empty()) {
    std::string reason;
    station.serial.trace = SerialTrace::open(settings.tracePath, station.runtime->clock(), reason);
    if (!station.serial.trace) {
      std::cerr << "CASCATA_SERIAL_TRACE: " << reason << std::endl;
      return false;
    }
  }
  for (std::size_t index = 0; index < settings.ports.size(); ++index) {
    std::string reason;
    std::unique_ptr<SerialBackend> backend = createSerialBackend(settings.ports[index], reason);
    if (!backend) continue;
    if (station.serial.trace)
      backend = std::make_unique<TracedSerial>(std::move(backend), *station.serial.trace, static_cast<int>(index) + 1);
    station.serial.ports[index] = std::move(backend);
    station.pc->devices.attachSerial(static_cast<int>(index), station.serial.ports[index].get());
  }
  return true;
}

}  // namespace

int launchProgram(const std::string& programName, const std::function<void(Pc&)>& program) {
  rt::installStopSignals();
  const SerialSettings serialSettings = serialSettingsFromEnvironment();
  if (!checkSerialSettings(serialSettings)) return kBadSetupStatus;
  std::string displays = environment("CASCATA_DISPLAY");
  if (displays.empty()) displays = defaultDisplays();

  Station station;
  std::string reasons;
  for (const std::string& name : splitList(displays)) {
    if (name == "window") {
      station.clear();
      station = makeStation(programName, false);
      std::string reason;
      station.display = createWindowBackend(*station.pc, reason);
      if (station.display) break;
      reasons += (reasons.empty() ? "" : "; ") + reason;
    } else if (name == "headless") {
      if (!reasons.empty()) std::cerr << "no window (" << reasons << "); running headless" << std::endl;
      std::vector<ScriptCommand> commands;
      if (!readScript(commands)) return kBadSetupStatus;
      station.clear();
      station = makeStation(programName, true);
      station.display = std::make_unique<HeadlessBackend>(*station.pc, std::move(commands));
      break;
    } else {
      std::cerr << "CASCATA_DISPLAY: unknown display \"" << name << "\" (known: window, headless)" << std::endl;
      return kBadSetupStatus;
    }
  }
  if (!station.display) {
    // Nothing could be opened: the program learns it when it starts its graphics screen.
    station.clear();
    station = makeStation(programName, false);
    station.display = std::make_unique<NoDisplay>(reasons.empty() ? "no display" : reasons);
  }
  if (!attachAudio(station) || !attachSerial(station, serialSettings)) return kBadSetupStatus;
  station.runtime->setHost(station.display.get());
  int status = station.runtime->run([&] { program(*station.pc); });
  station.display->finish();
  station.clear();
  return status;
}

}  // namespace cascata::host
