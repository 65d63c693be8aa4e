#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/audio/sdl_audio.hpp"
#include "platform/host/headless/headless_session.hpp"
#include "platform/host/window/window_backend.hpp"
#include "politon/politon_program.hpp"
#include "politon/tests/politon_fixture.hpp"
#include "tests/support/wine.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/wall_clock_sound.hpp"

namespace cascata::politon {
namespace {

const TextLines kLines = {"CQ CQ CQ D", "de PX0AAA", "73!"};

// The keys that take politon from its title to the sound of the lines: the menu key (and the
// file name when it writes one), then each line and Enter.
std::string keysFor(char menuKey, const std::string& fileName) {
  std::string keys(1, menuKey);
  if (!fileName.empty()) keys += fileName + "\r";
  for (const std::string& line : kLines) keys += line + "\r";
  return keys;
}

std::string scriptTyping(const std::string& keys) {
  std::string script = "wait 1000\n";
  for (char key : keys) script += key == '\r' ? "key Enter\n" : key == ' ' ? "key Space\n" : std::string("key ") + key + "\n";
  return script;
}

// The sound politon writes for the lines, as its WAV file holds it (header and padding left out).
std::vector<std::int16_t> soundOfTheFile() {
  host::HeadlessSession session(scriptTyping(keysFor('2', "LINHAS")), "politon");
  EXPECT_EQ(session.run(runPoliton), 0);
  std::ifstream in("LINHAS.wav", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_GT(bytes.size(), 44u);
  const std::uint32_t dataBytes = testing::word32At(bytes, 40);
  std::vector<std::int16_t> samples = testing::samplesOf(bytes.substr(0, 44 + dataBytes), 44);
  return samples;
}

struct WallClockRun {
  bool windowOpened = false;
  int status = -1;
  std::string stalls;
};

// politon in a window on the wall clock, its sound through SDL's device (the disk driver
// writing it to playedPath), with every core busy.
WallClockRun playInAWindow(const std::string& playedPath) {
  test_support::useSdlDiskAudio(playedPath, "/dev/null");
  WallClockRun result;
  std::string reason;
  std::unique_ptr<host::SdlAudio> audio = host::SdlAudio::open(true, reason);
  EXPECT_NE(audio, nullptr) << reason;
  if (!audio) return result;
  {
    rt::Runtime runtime("politon", std::make_unique<rt::RealClock>());
    Pc pc(runtime);
    std::unique_ptr<host::DisplayBackend> display = host::createWindowBackend(pc, reason);
    if (!display) return result;
    result.windowOpened = true;
    pc.devices.attachAudio(audio.get());
    runtime.setHost(display.get());
    for (char key : keysFor('1', "")) pc.keyboard.push(static_cast<std::uint8_t>(key));
    test_support::BusyCores busy;
    result.status = runtime.run([&] { runPoliton(pc); });
    display->finish();
  }
  result.stalls = audio->stallReport();
  audio.reset();  // plays out what the device still holds
  return result;
}

class WallClockPlayback : public test_support::InTempFolder {};

// The played stream, its leading silence aside, is the file sample for sample: nothing
// inserted, nothing dropped, then silence.
TEST_F(WallClockPlayback, ThePlayedSoundIsTheFileWithEveryCoreBusy) {
  if (test_support::underWineWithoutDisplay()) GTEST_SKIP() << "Wine has no X display to open a window on";
  const std::vector<std::int16_t> file = soundOfTheFile();
  ASSERT_FALSE(file.empty());
  const auto fileStart = std::find_if(file.begin(), file.end(), [](std::int16_t s) { return s != 0; }) - file.begin();
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    const std::string playedPath = (folder() / ("played" + std::to_string(run) + ".raw")).string();
    const WallClockRun played = playInAWindow(playedPath);
    if (!played.windowOpened) GTEST_SKIP() << "no X server to open a window on";
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(played.stalls, "");
    const std::vector<std::int16_t> stream = test_support::rawSamples(playedPath);
    const auto soundStart = std::find_if(stream.begin(), stream.end(), [](std::int16_t s) { return s != 0; }) - stream.begin();
    ASSERT_GE(soundStart, fileStart);
    const auto offset = soundStart - fileStart;
    ASSERT_GE(stream.size(), offset + file.size());
    std::size_t firstDifference = file.size();
    for (std::size_t i = 0; i < file.size() && firstDifference == file.size(); ++i)
      if (stream[offset + i] != file[i]) firstDifference = i;
    EXPECT_EQ(firstDifference, file.size()) << "of " << file.size() << " samples";
    EXPECT_TRUE(std::all_of(stream.begin() + offset + static_cast<std::ptrdiff_t>(file.size()), stream.end(),
                            [](std::int16_t s) { return s == 0; }));
  }
}

}  // namespace
}  // namespace cascata::politon
