/*
 * Plays sound files and an optional station ID through the sound device under one keying.
 * Arguments, station settings, PTT choice, audio and keying are settled in that order, and each
 * failure returns before the transmitter is keyed. The plan then goes to a Transmission inside the
 * runtime's loop, while a last-resort guard stands by to unkey. Afterwards the keying is released
 * and any stalls of the device are told.
 */
#include "cascata/send_command.hpp"

#include <cmath>
#include <memory>

#include "cascata/command_words.hpp"
#include "cascata/id_options.hpp"
#include "cascata/ptt_keying.hpp"
#include "cascata/subcommand.hpp"
#include "cascata/transmission.hpp"
#include "platform/cli/progress_bar.hpp"
#include "platform/host/environment.hpp"
#include "platform/host/last_resort.hpp"
#include "platform/host/program_arguments.hpp"
#include "platform/host/station_config.hpp"
#include "platform/runtime/operator_channel.hpp"

namespace cascata::station {

namespace {

cli::ProgramHelp sendHelp() {
  return {.name = "cascata send",
          .purpose = "Sends sound files (WAV, FLAC or MMV, any rate) one after the other through the sound device "
                     "with the transmitter keyed from before the first sample until the device has played the last, "
                     "and the station's ID after them when asked. Every file is read through before keying: a bad "
                     "one is one line, and the others are sent.",
          .usages = {"FILE... [--id CALL] [--id-mode cw|waterfall|both] [--ptt PTT] [--tx-timeout S] [--delay MS]"},
          .sections = {{"Environment", host::settingsRead({.soundCard = true, .serialPorts = true})},
                       {"Exit status",
                        {{"0", "everything was sent"},
                         {"1", "a file was refused, the keying failed, no sound output, or the dead-man ran out"},
                         {"98", "a mistake in the arguments or the settings"},
                         {"129, 130, 143", "stopped by SIGHUP, Ctrl+C, SIGTERM: the sound dropped, the transmitter unkeyed"}}}},
          .closing = "Its manual tells more: " + host::manualPath("cascata"),
          .screens = false};
}

}  // namespace

int runSendCommand(int argc, const char* const* argv) {
  cli::CommandLine line(sendHelp());
  CLI::App& app = line.app();
  std::vector<std::string> files;
  std::string call, ptt;
  stationid::StationId id;
  // The range check applies to typed values and starts at 1, so 0 can only mean that the option
  // was not given.
  double txTimeoutSeconds = 0;
  SendPlan plan;
  app.add_option("files", files, "the sound files, sent in this order")->type_name("FILE...");
  app.add_option("--id", call, "the station's ID after the last file, keyed without a gap")
      ->type_name("CALL")
      ->check(callSignCheck());
  addIdOptions(app, id);
  app.add_option("--ptt", ptt, "what keys the transmitter: COM1..COM4, a serial port, rigctld[:HOST[:PORT]] or none")
      ->type_name("PTT");
  app.add_option("--tx-timeout", txTimeoutSeconds,
                 "the longest the transmitter stays keyed, in seconds (default: the whole send and a minute)")
      ->type_name("S")
      ->check(CLI::Range(1.0, 24 * 3600.0));
  app.add_option("--delay", plan.delayMs, "milliseconds between keying and the first sound (default 0)")
      ->type_name("MS")
      ->check(CLI::Range(0, 10'000));
  if (argc < 2) return mistake(line, "no files to send and no --id");
  if (auto status = line.parse(argc, argv)) return *status;
  rt::installStopSignals();
  // The files are not marked as required because --id alone is a whole send; this catches a line
  // with neither, such as one with just --delay 50.
  if (files.empty() && call.empty()) {
    return mistake(line, "no files to send and no --id");
  }
  const host::CheckedStationConfig checked = host::readStationConfig(host::processEnvironment(), {}, {.soundCard = true, .serialPorts = true});
  // Every problem is told before giving up, so the operator can mend the settings in one go.
  for (const std::string& problem : checked.problems) rt::tellOperator(problem);
  if (!checked.problems.empty()) return cli::kBadArgumentStatus;
  const host::StationConfig& config = checked.config;
  PttChoice choice;
  std::string problem;
  if (!choosePtt(ptt, config.serial, choice, problem)) {
    return mistake(line, problem);
  }

  host::AudioSettings audioSettings = config.audio;
  audioSettings.wallClock = true;
  std::string reasons;
  std::unique_ptr<host::AudioBackend> audio = host::createAudioBackend(audioSettings, reasons);
  if (!audio) {
    rt::tellOperator("cascata send: " + reasons);
    return cli::kBadArgumentStatus;
  }
  // The rfind with position 0 tests how the setting begins. A null backend asked for first is
  // accepted, for a run without sound; one reached as a fallback is refused, as the send would key
  // the transmitter in silence.
  if (audio->name() == "null" && audioSettings.backends.rfind("null", 0) != 0) {
    rt::tellOperator("cascata send: no sound device; nothing sent");
    return kFileStatus;
  }
  // A sound device plays on the wall clock; a file takes the sound as fast as it comes.
  std::unique_ptr<rt::Clock> clock;
  if (audio->name() == "device")
    clock = std::make_unique<rt::RealClock>();
  else
    clock = std::make_unique<rt::VirtualClock>();
  // The keying is opened with a reference to this runtime's clock, so the runtime is declared
  // first and outlives it.
  rt::Runtime runtime("cascata", std::move(clock));

  std::unique_ptr<PttKeying> keying;
  if (choice.keys()) {
    keying = PttKeying::open(choice, config.serial, runtime.clock(), problem);
    if (!keying) {
      rt::tellOperator("cascata send: " + problem);
      return cli::kBadArgumentStatus;
    }
  } else {
    rt::tellOperator("cascata send: no PTT (CASCATA_COMn, CASCATA_PTT or --ptt): the sound goes out unkeyed");
  }

  plan.files.assign(files.begin(), files.end());
  // The ID joins the plan only with a call sign; --id-mode, --wpm or --tone without --id change
  // nothing.
  if (!call.empty()) {
    id.call = call;
    plan.id = id;
  }
  // Seconds become whole microseconds by rounding, 1.5 giving 1500000; the 0 of an absent option
  // stays 0.
  plan.txTimeoutUs = static_cast<std::int64_t>(std::llround(txTimeoutSeconds * 1e6));
  int status;
  {
    // The guard refers to keying, so the inner block ends it before keying.reset() below takes the
    // object away.
    const host::LastResort unkeyAnyway("cascata", [&] {
      if (keying) keying->unkey();
    });
    status = runtime.run([&] {
      // The bar counts the sound sent, and its time left is the sound's.
      std::unique_ptr<cli::ProgressBar> bar;
      // The callback reports a running total while the bar wants steps: reports of 100 and then
      // 250 add 100 and 150. The last total is kept here between calls.
      std::int64_t shown = 0;
      const SendOutcome outcome = Transmission(runtime, *audio, keying.get()).send(plan, [&](std::int64_t sent, std::int64_t total, int) {
        // The bar is made at the first report because the total is not known earlier; a send that
        // fails before any report shows no bar.
        if (!bar) bar = std::make_unique<cli::ProgressBar>("cascata: sending", total, line.quiet());
        bar->add(sent - shown);
        shown = sent;
      });
      if (bar) bar->finish();
      // The lambda returns nothing, so a failure reaches the exit status through halt.
      if (!outcome.ok()) runtime.halt(kFileStatus);
    });
  }
  // Destroying the keying unkeys the transmitter, here rather than at the function's end, so that
  // it is off before the stall report is put together.
  keying.reset();
  if (std::string stalls = audio->stallReport(); !stalls.empty()) rt::tellOperator("cascata: " + stalls);
  return status;
}

}  // namespace cascata::station
