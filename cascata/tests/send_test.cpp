/*
 * Runs the cascata program's send and devices commands from outside and checks what they leave
 * behind: exit status, error lines, the sound written and the serial trace of keying. Small known
 * sounds are written to a temporary folder, a run is started with its settings passed as CASCATA_
 * variables, and the output is compared sample for sample with the inputs joined in order. The
 * first fixture sends into a WAV file on the virtual clock; the second builds on it and plays
 * through SDL's disk driver in real time, where load and signals matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cascata/tests/cascata_run.hpp"
#include "platform/host/audio/rate_converter.hpp"
#include "platform/host/audio/wav_format.hpp"
#include "soundfile/sound_file_format.hpp"
#include "stationid/station_id.hpp"
#include "tests/support/rigctld_daemon.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/wall_clock_sound.hpp"

namespace cascata::station {
namespace {

using testing::CascataRun;
using testing::eventually;
using testing::runCascata;
using Samples = std::vector<std::int16_t>;

// The first sample is 0, since sin(0) is 0, which the device test relies on when it looks for the
// start of the sound. A fraction of a sample is cut off: 0.5 s at 11025 Hz gives 5512 samples.
Samples tone(double hz, int rateHz, double seconds) {
  Samples samples(static_cast<std::size_t>(seconds * rateHz));
  for (std::size_t n = 0; n < samples.size(); ++n)
    samples[n] = static_cast<std::int16_t>(std::lround(12000 * std::sin(2 * std::numbers::pi * hz * n / rateHz)));
  return samples;
}

// Header and samples are separate, so a test can write a header that states another length than
// the samples that follow.
void writeBytes(const std::string& name, const std::vector<std::uint8_t>& header, const Samples& samples) {
  std::ofstream file(name, std::ios::binary);
  file.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  file.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(2 * samples.size()));
}
void writeWav(const std::string& name, int rateHz, const Samples& samples) {
  writeBytes(name, host::wavHeader(rateHz, static_cast<std::uint32_t>(samples.size())), samples);
}
void writeMmv(const std::string& name, const Samples& samples) {
  writeBytes(name, soundfile::soundFileHeader(soundfile::SoundFileKind::Mmv, 0), samples);
}

// Drops the 44-byte WAV header, which reads as 22 samples of 16 bits. Anything shorter gives an
// empty result, so a header with no sound after it and an output with no header compare alike.
Samples played(const std::string& wavPath) {
  Samples samples = test_support::rawSamples(wavPath);
  if (samples.size() < 22) return {};
  return Samples(samples.begin() + 22, samples.end());
}

Samples joined(std::initializer_list<const Samples*> parts) {
  Samples all;
  for (const Samples* part : parts) all.insert(all.end(), part->begin(), part->end());
  return all;
}

struct TraceLine {
  double ms;
  bool keyed;
};
// Each trace line starts with its time in milliseconds; stod reads that number and stops at the
// first character that is not part of it. A line without RTS=1 counts as unkeyed.
std::vector<TraceLine> trace(const std::string& path) {
  std::vector<TraceLine> lines;
  for (const std::string& line : CascataRun::lines(path))
    lines.push_back({std::stod(line), line.find("RTS=1") != std::string::npos});
  return lines;
}

class CascataSend : public test_support::InTempFolder {
 protected:
  // 11025 and 5512 samples, so both together last about 1500 ms.
  const Samples a = tone(700, 11025, 1.0), b = tone(1500, 11025, 0.5);
  void SetUp() override {
    writeWav("a.wav", 11025, a);
    writeMmv("b.mmv", b);
  }
  // Into a WAV file on the virtual clock, keyed on a loopback plug that the trace watches.
  static std::map<std::string, std::string> onFile(std::map<std::string, std::string> more = {}) {
    std::map<std::string, std::string> variables = {{"CASCATA_AUDIO", "wav"},
                                                    {"CASCATA_AUDIO_OUT", "out.wav"},
                                                    {"CASCATA_COM2", "loopback"},
                                                    {"CASCATA_SERIAL_TRACE", "trace.txt"}};
    // Assignment rather than insert, so a test can replace a default, such as giving CASCATA_COM2
    // an empty value.
    for (auto& [name, value] : more) variables[name] = value;
    return variables;
  }
};

TEST_F(CascataSend, FilesAndTheIdGoOutOneAfterTheOtherUnderOneKeying) {
  // Made at 11025 Hz because that is the rate of the first file in the case that has files, and
  // the rate used for an ID sent alone.
  const Samples id = stationid::idSound({"PY2XYZ", stationid::IdMode::Both, {}}, 11025);
  struct Case {
    std::vector<std::string> arguments;
    Samples expected;
  };
  // The sound follows the order of the arguments, the ID comes last, and an ID needs no file to go
  // with it.
  for (const Case& c : {Case{{"send", "a.wav", "b.mmv"}, joined({&a, &b})},
                        Case{{"send", "b.mmv", "a.wav", "--id", "PY2XYZ", "--id-mode", "both"}, joined({&b, &a, &id})},
                        Case{{"send", "--id", "PY2XYZ", "--id-mode", "both"}, id}}) {
    // The argument counts 3, 7 and 5 differ, so the number tells which case failed.
    SCOPED_TRACE(c.arguments.size());
    // Without this, the sound of the case before could pass for this one's.
    std::filesystem::remove("out.wav");
    ASSERT_EQ(runCascata(c.arguments, onFile()), 0) << CascataRun::errorLines().front();
    EXPECT_EQ(played("out.wav"), c.expected);
    const std::vector<TraceLine> lines = trace("trace.txt");
    // One line for keying and one for unkeying: letting go of the line between two files would add
    // more.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].keyed);
    EXPECT_FALSE(lines[1].keyed);
    // For the first case 16537 samples at 11025 Hz make 1500 ms keyed, give or take 100.
    EXPECT_NEAR(lines[1].ms - lines[0].ms, 1000.0 * static_cast<double>(c.expected.size()) / 11025, 100);
  }
}

TEST_F(CascataSend, AFileAtAnotherRateIsConvertedToTheFirstFilesRateAndTheDelayComesFirst) {
  writeWav("c.wav", 22050, tone(1000, 22050, 1.0));
  ASSERT_EQ(runCascata({"send", "a.wav", "c.wav", "--delay", "250"}, onFile()), 0);
  // The second file's 22050 samples are halved in rate, so it adds about 11025. The delay adds no
  // samples to the file and shows in the keyed time alone.
  EXPECT_EQ(played("out.wav").size(), a.size() + host::RateConverter::outputLength(22050, 22050, 11025));
  const std::vector<TraceLine> lines = trace("trace.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[1].ms - lines[0].ms, 250 + 2000, 100);
}

// Each bad file is one line, with nothing keyed for it; the good ones still go out.
TEST_F(CascataSend, BadFilesAreToldOneLineEachAndTheOthersAreSent) {
  writeFile("text.wav", "this is no sound\n");
  // States 20000 samples where 100 follow, so the file is truncated by its own header.
  std::vector<std::uint8_t> header = host::wavHeader(11025, 20000);
  writeBytes("short.wav", header, Samples(100, 5));
  // Status 1 although two files go out: one refused file is enough to fail the run.
  EXPECT_EQ(runCascata({"send", "text.wav", "a.wav", "short.wav", "missing.mmv", "b.mmv"}, onFile()), 1);
  const std::vector<std::string> errors = CascataRun::errorLines();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("text.wav"), std::string::npos);
  EXPECT_NE(errors[1].find("short.wav"), std::string::npos);
  EXPECT_NE(errors[2].find("missing.mmv"), std::string::npos);
  EXPECT_EQ(played("out.wav"), joined({&a, &b}));
  EXPECT_EQ(trace("trace.txt").size(), 2u);

  // With no good file and no ID the send returns before it opens the output or keys. The two trace
  // lines of the run above must be gone as well.
  std::filesystem::remove("out.wav");
  EXPECT_EQ(runCascata({"send", "text.wav", "short.wav"}, onFile()), 1);
  EXPECT_TRUE(trace("trace.txt").empty()) << "keyed for nothing";
  EXPECT_TRUE(played("out.wav").empty());
}

// A keying that cannot be had sends nothing: no sound goes out unkeyed.
TEST_F(CascataSend, AKeyingThatFailsSendsNothing) {
  const test_support::DeadLoopbackPort deadPort;
  struct Case {
    const char* what;
    std::map<std::string, std::string> variables;
    int status;
  };
  // The first two fail when keying is tried and end with 1. The third names a port that has no
  // wiring, a mistake in the arguments, and ends with 98.
  for (const Case& c : {Case{"rigctld gone", onFile({{"CASCATA_PTT", "rigctld:127.0.0.1:" + deadPort.port()}}), 1},
                        Case{"unplugged port", onFile({{"CASCATA_COM2", "/dev/ttyUSB-not-there"}}), 1},
                        Case{"port wired to nothing", onFile({{"CASCATA_COM2", ""}, {"CASCATA_COM3", "loopback"}}), 98}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("out.wav");
    // Just the 98 case names its port with --ptt; the others take the keying from the variables.
    const std::vector<std::string> arguments =
        c.status == 98 ? std::vector<std::string>{"send", "--ptt", "com2", "a.wav"} : std::vector<std::string>{"send", "a.wav"};
    EXPECT_EQ(runCascata(arguments, c.variables), c.status);
    // One line, and after a mistake in the arguments the usage.
    EXPECT_EQ(CascataRun::errorLines().size(), c.status == 98 ? 2u : 1u);
    EXPECT_TRUE(played("out.wav").empty());
  }
}

// SDL's disk driver plays on the wall clock, a buffer at a time, as a sound card does.
class CascataSendOnADevice : public CascataSend {
 protected:
  void SetUp() override {
    // This override replaces the base's, so without the call a.wav and b.mmv would not exist.
    CascataSend::SetUp();
    test_support::useSdlDiskAudio((folder() / "played.raw").string(), (folder() / "input.raw").string());
    writeFile("input.raw", "");
  }
  // These belong to the whole test process and would otherwise carry over into later tests.
  void TearDown() override {
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIOFILEIN"})
      test_support::unsetEnvironment(name);
  }
  static std::map<std::string, std::string> onDevice(std::map<std::string, std::string> more = {}) {
    std::map<std::string, std::string> variables = {{"CASCATA_AUDIO", "device"},
                                                    {"CASCATA_COM2", "loopback"},
                                                    {"CASCATA_SERIAL_TRACE", "trace.txt"}};
    for (auto& [name, value] : more) variables[name] = value;
    return variables;
  }
};

// With every core busy, the device still gets the files sample for sample.
TEST_F(CascataSendOnADevice, TheDeviceChosenByNamePlaysTheFilesWithoutABreak) {
  {
    // Lives to the end of the inner block, so the load covers the run and is gone before the
    // comparison.
    const test_support::BusyCores busy;
    // "output" is just part of the device's full name, "System audio output device".
    ASSERT_EQ(runCascata({"send", "a.wav", "b.mmv"}, onDevice({{"CASCATA_AUDIO_DEVICE", "output"}})), 0)
        << CascataRun::errorLines().front();
  }
  const Samples sent = joined({&a, &b});
  const Samples heard = test_support::rawSamples("played.raw");
  // The device may play silence before the sound, so the comparison starts at the first sample
  // that is not 0.
  const auto start = std::find_if(heard.begin(), heard.end(), [](std::int16_t s) { return s != 0; });
  // The three-iterator std::equal below does not check the end of what was heard, so there must be
  // enough of it first.
  ASSERT_GE(heard.end() - start, static_cast<std::ptrdiff_t>(sent.size()));
  // The file's first sample is 0: the sound begins one sample before the first that is not.
  EXPECT_TRUE(std::equal(sent.begin() + 1, sent.end(), start));
  EXPECT_EQ(trace("trace.txt").size(), 2u);

  EXPECT_EQ(runCascata({"send", "a.wav"}, onDevice({{"CASCATA_AUDIO_DEVICE", "usb codec"}})), 98);
  const std::vector<std::string> errors = CascataRun::errorLines();
  ASSERT_EQ(errors.size(), 1u);
  // rfind from position 0 asks whether the line starts with this text; the rest of the device list
  // is left open.
  EXPECT_EQ(errors[0].rfind("CASCATA_AUDIO_DEVICE: \"usb codec\" matches no playback device (devices: 0 \"", 0), 0u);
}

TEST_F(CascataSendOnADevice, DevicesAreListedPlaybackAndCaptureApart) {
  for (const char* driver : {"disk", "dummy"}) {
    // Replaces the driver set in SetUp; TearDown clears it.
    test_support::setEnvironment("SDL_AUDIODRIVER", driver);
    ASSERT_EQ(runCascata({"devices"}, {}), 0);
    EXPECT_EQ(CascataRun::outputLines(), (std::vector<std::string>{"playback:", "  0  System audio output device",
                                                                    "capture:", "  0  System audio capture device"}));
  }
}

#ifdef CASCATA_TEST_RIGCTLD
// The rig stays unkeyed after every end: played out, the four orderly stops, and a kill, which
// only the companion keyer outlives.
TEST_F(CascataSendOnADevice, TheRigIsKeyedForTheSendAndUnkeyedAtEveryEnd) {
  test_support::RigctldDaemon daemon;
  ASSERT_TRUE(daemon.running());
  struct Case {
    // Above 0, the signal sent once the rig is keyed; the expected status is then 128 plus its
    // number, 130 for SIGINT.
    int signalNumber;  // 0: played to its end
    int status;
  };
  for (const Case& c : {Case{0, 0}, Case{SIGINT, 130}, Case{SIGTERM, 128 + SIGTERM}, Case{SIGHUP, 128 + SIGHUP},
                        Case{SIGKILL, 128 + SIGKILL}}) {
    SCOPED_TRACE(c.signalNumber);
    CascataRun run({"send", "a.wav", "b.mmv"}, onDevice({{"CASCATA_PTT", "rigctld:127.0.0.1:" + daemon.port()}}));
    // Waiting for the rig to be keyed makes the signal land during the 1.5 s of sound, not before
    // the send has begun.
    ASSERT_TRUE(eventually([&] { return daemon.ptt() == "1"; }));
    if (c.signalNumber != 0) run.signal(c.signalNumber);
    EXPECT_EQ(run.wait(), c.status);
    // Polled, because after a kill the unkeying comes from another process and may follow the end
    // of this one.
    EXPECT_TRUE(eventually([&] { return daemon.ptt() == "0"; }));
    const std::vector<TraceLine> lines = trace("trace.txt");
    // A killed process runs no more code and cannot trace its own unkeying, so its lines are not
    // checked.
    if (c.signalNumber != SIGKILL) {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_FALSE(lines[1].keyed);
    }
  }
}
#endif

}  // namespace
}  // namespace cascata::station
