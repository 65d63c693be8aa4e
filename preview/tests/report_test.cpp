/*
 * Tests the signal report with computed sounds whose answers follow from their tones and
 * amplitudes. The power outside the band is compared with a measurement by sox, which has to be
 * installed and is used only off Windows. The other tests need no outside program: one goes
 * through the verdicts, the other checks the measured band edges, the peak and the layout of the
 * text.
 */
#include "preview/signal_report.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "preview/tests/preview_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::preview {
namespace {

using namespace testing;

// sox is measured against where it runs as a program of the system: not under Wine.
#ifndef _WIN32
// The "RMS lev dB" that sox's stats gives for a file, after the effects given.
double soxRmsDb(const std::string& file, const std::string& effects) {
  // With -n sox writes no sound, and its stats go to the error stream, which is joined to the
  // output so that the pipe sees them.
  const std::string command = "sox " + file + " -n " + effects + " stats 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  // NaN is near no number, so the caller's comparison fails instead of passing unnoticed.
  if (pipe == nullptr) return NAN;
  std::string output;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) output += line;
  ::pclose(pipe);
  const std::size_t at = output.find("RMS lev dB");
  if (at == std::string::npos) ADD_FAILURE() << command << ":\n" << output;
  // 10 is the length of the label; stod skips the spaces after it and reads the first number, the
  // overall level.
  return at == std::string::npos ? NAN : std::stod(output.substr(at + 10));
}

// The power outside the band, measured by sox as the file's level through a band-reject
// filter over the band against its whole level.
TEST(SignalReport, PowerOutsideTheBandAgreesWithSoxsFilterAndStats) {
  test_support::TempFolder folder;
  // A fixed seed repeats the same noise on each run. The cases share the generator, so changing
  // their order or adding one changes the noise of those after it.
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 1);
  struct Case {
    const char* what;
    int rateHz;
    std::function<double(std::size_t, int)> sample;
  };
  const Case cases[] = {
      {"tones in and out", 11025,
       [](std::size_t n, int rate) { return sine(1500, 9000, n, rate) + sine(150, 3000, n, rate) + sine(3600, 2000, n, rate); }},
      {"a clean signal", 11025, [](std::size_t n, int rate) { return sine(1200, 9000, n, rate) + sine(4000, 90, n, rate); }},
      {"white noise", 48000, [&](std::size_t, int) { return 3000 * noise(random); }},
      {"noise and a tone", 8000,
       [&](std::size_t n, int rate) { return sine(1000, 8000, n, rate) + 800 * noise(random); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Sound sound = soundOf(c.rateHz, 6.0, [&](std::size_t n) { return c.sample(n, c.rateHz); });
    writeFile("signal.wav", wavBytes(c.rateHz, sound.samples));
    // Naming the higher frequency first makes sinc reject the band. Subtracting two RMS levels in
    // dB gives the power ratio in dB, the same quantity as outsideBandDb: for the three tones,
    // powers of 81, 9 and 4 leave 13 of 94 outside, about -8.6 dB.
    const double soxDb = soxRmsDb("signal.wav", "sinc -t 20 2700-300") - soxRmsDb("signal.wav", "");
    const SignalReport report = reportSignal(sound, {300, 2700});
    ASSERT_TRUE(report.outsideBandDb.has_value());
    EXPECT_NEAR(*report.outsideBandDb, soxDb, 1.0);
  }
}
#endif

TEST(SignalReport, TheVerdictSaysWhatAStationMustFix) {
  struct Case {
    const char* what;
    std::function<double(std::size_t)> sample;
    const char* verdict;
    // Kept apart from the verdict, because a clean tone may touch full scale with single samples.
    bool atFullScale = false;
  };
  // For "wide", the 200 Hz tone has half the amplitude of the 1500 Hz one and so a fifth of the
  // whole power, far above the 0.5 % allowed below the band.
  const Case cases[] = {
      {"a tone in the band", [](std::size_t n) { return sine(1500, 20000, n, 11025); }, "clean"},
      // Its highest samples reach full scale now and then, never two in a row.
      {"a tone just at full scale", [](std::size_t n) { return sine(1000, 32767.4, n, 11025); }, "clean", true},
      // Clipped a little, so that its harmonics stay within the 1 % a band may leave out.
      {"a tone driven past full scale", [](std::size_t n) { return sine(800, 34000, n, 11025); }, "clipped", true},
      {"a tone below the band", [](std::size_t n) { return sine(1500, 8000, n, 11025) + sine(200, 4000, n, 11025); },
       "wide"},
      {"both", [](std::size_t n) { return sine(1500, 45000, n, 11025) + sine(2900, 10000, n, 11025); }, "clipped, wide", true},
      {"silence", [](std::size_t) { return 0.0; }, "silent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Sound sound = soundOf(11025, 3.0, c.sample);
    const SignalReport report = reportSignal(sound, {300, 2700});
    EXPECT_EQ(report.verdict(), c.verdict);
    EXPECT_EQ(report.fullScaleSamples > 0, c.atFullScale);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(report.verdictLine().rfind(std::string(c.verdict) + ": ", 0), 0u) << report.verdictLine();
    EXPECT_NE(reportJson("f.wav", sound, report).find("\"verdict\": \"" + std::string(c.verdict) + "\""),
              std::string::npos);
    if (report.clipped) {
      // The mildest case, 34000 against 32767, spends about 17 % of its 33075 samples at full
      // scale, some 5700, well over this limit.
      EXPECT_GT(report.fullScaleSamples, 2000u);
      EXPECT_DOUBLE_EQ(*report.peakDbfs, 0.0);
    }
  }
}

TEST(SignalReport, TheOccupiedBandEndsAtTheOutermostTones) {
  // Each tone holds a third of the power, so the 0.5 % and 99.5 % points fall within the outer
  // two.
  const Sound sound = soundOf(11025, 4.0, [](std::size_t n) {
    return sine(1000, 8000, n, 11025) + sine(1700, 8000, n, 11025) + sine(2400, 8000, n, 11025);
  });
  const SignalReport report = reportSignal(sound, {300, 2700});
  // 6 Hz is a little over two bins of 2.69 Hz.
  EXPECT_NEAR(*report.occupiedLowHz, 1000, 6);
  EXPECT_NEAR(*report.occupiedHighHz, 2400, 6);
  // The three amplitudes add up to at most 24000, which is -2.70 dBFS; the tolerance allows for
  // crests that do not quite meet.
  EXPECT_NEAR(*report.peakDbfs, 20 * std::log10(24000 / 32767.0), 0.1);
  EXPECT_NEAR(report.seconds, 4.0, 1e-9);
  const std::string text = reportText("three.wav", sound, report);
  // The spaces are part of the check: each label is padded to 22 columns.
  for (const char* line : {"duration              4.00 s\n", "rate                  11025 Hz\n", "peak                  -2.7 dBFS\n",
                           "at full scale         0 samples\n", "\nverdict               clean: "})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

}  // namespace
}  // namespace cascata::preview
