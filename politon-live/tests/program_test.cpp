/*
 * Runs the whole transceiver headless on a virtual clock and judges it from outside: exit status,
 * screen pixels, drawn texts, changes on the serial lines and extended memory left free. Each test
 * gives a script of waits and keys, runs the program to its end and then reads the session. The
 * waterfall moves down one row a turn, so the greeting drawn at start-up shows both how many turns
 * have passed and where the received rows end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>

#include "platform/host/audio/wav_audio.hpp"
#include "platform/host/headless/headless_session.hpp"
#include "politon-live/live_screen.hpp"
#include "politon-live/live_program.hpp"
#include "politon-live/tests/live_fixture.hpp"
#include "politon-live/tests/station_fixture.hpp"
#include "sounddrv/xms_store.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/tone_level.hpp"

namespace cascata::live {
namespace {

class LiveProgram : public test_support::InTempFolder {
 protected:
  // The first row from the top of the waterfall with any light in the given columns, or -1.
  static int topLitRow(const gfx::Screen& screen, int fromX, int toX) {
    for (int y = 100; y <= 451; ++y)
      for (int x = fromX; x <= toX; ++x)
        if (screen.pixel(x, y) != 0) return y;
    return -1;
  }
  // Where the greeting drawn into the waterfall at start-up begins.
  static int greetingTop() {
    testing::Drawing drawing;
    drawLiveScreen(drawing.pc.graphics, "credits");
    return topLitRow(drawing.pc.screen, 160, 250);
  }
  // Pixels of at least light grey in the waterfall's rows above toY.
  static int litPixels(const gfx::Screen& screen, int fromX, int toX, int toY) {
    int count = 0;
    for (int y = 100; y < toY; ++y)
      for (int x = fromX; x <= toX; ++x) count += screen.pixel(x, y) >= 7;
    return count;
  }
  static bool drew(const Pc& pc, const std::string& text) {
    const auto& journal = pc.graphics.journal();
    return std::any_of(journal.begin(), journal.end(), [&](const gfx::JournalEntry& e) { return e.text == text; });
  }
};

TEST_F(LiveProgram, EscTypedInTheWindowEndsTheProgramAtTheEndOfTheTurn) {
  host::HeadlessSession session("wait 500\nkey Esc\n", "politon-live");
  EXPECT_EQ(session.run(runPolitonLive), 0);
  EXPECT_EQ(session.pc().screen.mode(), gfx::DisplayMode::Text);
  EXPECT_EQ(session.pc().graphics.journal().back().text, "\x1b") << "ESC is typed like any character first";
}

TEST_F(LiveProgram, WithoutACardTheScreenStaysPacedAndHomeDoesNotKey) {
  host::HeadlessSession session("wait 1600\nkey Home\nwait 1600\nkey Esc\n", "politon-live",
                                testing::stationDevices(false));
  testing::PttCable cable(session.runtime().clock());
  session.pc().devices.attachSerial(1, &cable);
  EXPECT_EQ(session.run(runPolitonLive), 0);
  Pc& pc = session.pc();
  EXPECT_TRUE(drew(pc, " Sem placa de som: so o teclado."));
  EXPECT_TRUE(drew(pc, " Sem som: nao e possivel transmitir."));
  EXPECT_TRUE(cable.changes.empty());
  // The greeting scrolls one row a turn: about 20 turns in 3.2 s, not thousands.
  const int turns = topLitRow(pc.screen, 160, 250) - greetingTop();
  // 3.2 s over 19 to 22 turns is about 145 to 170 ms each, a pace the program has to keep with no
  // card to wait for.
  EXPECT_GE(turns, 19);
  EXPECT_LE(turns, 22);
  // A new store on the same machine asks for the free memory, so a block the program had kept
  // would be missing from the count.
  sounddrv::XmsStore xms(pc.machine);
  xms.XmsInit();
  EXPECT_EQ(xms.XmsFreeKb(), dev::DevicesConfig::kDefaultXmsKb) << "the frame's block is given back";
}

TEST_F(LiveProgram, HomeKeysNothingWhileTheSoundOutputDoesNotOpenAndSaysSoUntilItDoes) {
  host::HeadlessSession session("wait 500\ntype CQ\nkey Home\nwait 2000\nkey Home\nwait 20000\nkey Esc\n",
                                "politon-live", testing::stationDevices());
  Pc& pc = session.pc();
  testing::PttCable cable(session.runtime().clock());
  testing::TimedAudio audio(session.runtime().clock());
  audio.opens = false;
  pc.devices.attachSerial(1, &cable);
  pc.devices.attachAudio(&audio);
  // Starts away from 0, so that the check below fails if the scheduled action does not run.
  std::size_t changesWhileClosed = 99;
  // 2 s lies between the two Homes, at about 0.5 s and 2.5 s: the first finds the output closed,
  // the second finds it open.
  session.runtime().virtualClock()->schedule(2'000'000, [&] {
    changesWhileClosed = cable.changes.size();
    audio.opens = true;
  });
  EXPECT_EQ(session.run(runPolitonLive), 0);
  pc.devices.attachAudio(nullptr);
  EXPECT_EQ(changesWhileClosed, 0u);
  EXPECT_EQ(cable.changes.size(), 2u) << "keyed once the output took sound";
  std::vector<std::string> soundNotices;
  for (const gfx::JournalEntry& entry : pc.graphics.journal())
    if (entry.y == 340) soundNotices.push_back(entry.text);
  // The empty text is the notice being wiped once the output opens; the single entry before it
  // means the notice was drawn once.
  EXPECT_EQ(soundNotices, (std::vector<std::string>{" Sem dispositivo de som: sem TX.", ""}));
}

TEST_F(LiveProgram, ATransmissionPlayedIntoAFileIsReceivedBackOnTheWaterfall) {
  {
    // This session and the sink it owns are destroyed at the end of the scope, before the file is
    // opened for reading.
    host::HeadlessSession sending("wait 300\ntype HI\nkey Home\nwait 20000\nkey Esc\n", "politon-live");
    std::string reason;
    auto sink = host::WavAudio::open("", "sent.wav", reason);
    ASSERT_TRUE(sink) << reason;
    sending.attachAudio(std::move(sink));
    ASSERT_EQ(sending.run(runPolitonLive), 0);
  }
  host::HeadlessSession receiving("wait 9000\nshot received.png\nkey Esc\n", "politon-live");
  std::string reason;
  auto source = host::WavAudio::open("sent.wav", "", reason);
  ASSERT_TRUE(source) << reason;
  receiving.attachAudio(std::move(source));
  ASSERT_EQ(receiving.run(runPolitonLive), 0);
  const gfx::Screen& screen = receiving.pc().screen;
  const int greeting = topLitRow(screen, 160, 250);
  ASSERT_GT(greeting, 150);
  // The tones lie between 1000 and 2400 Hz (x 110 to 289); the typed text, two letters in the
  // first columns, far below 2400 Hz.
  EXPECT_GT(litPixels(screen, 110, 140, greeting), 100);
  // x 20 to 100 is about 297 to 922 Hz, and x 150 to 366 is 1312.5 to 3000 Hz; the few columns
  // beside the lit band are not counted.
  EXPECT_EQ(litPixels(screen, 20, 100, greeting), 0);
  EXPECT_EQ(litPixels(screen, 150, 366, greeting), 0);
}

// A 2300 Hz tone sampled at 11025 has an image at 11025 - 2300 = 8725 Hz, which folds at 8000 to
// 725 Hz, the place watched here.
TEST_F(LiveProgram, AFileAtAnotherRateShowsItsToneAndNoMirrorImage) {
  // politon's files are at 11025 samples per second, the receiver listens at 8000: a converter
  // that interpolated would leave an image of a tone at f at 3025 - f.
  constexpr double kToneHz = 2300, kImageHz = 3025 - kToneHz;
  constexpr int kFileRateHz = 11025;
  // 12 s of tone outlasts the 9 s of listening.
  const std::vector<std::int16_t> tone = test_support::sineSamples(kToneHz, kFileRateHz, 12 * kFileRateHz, 16000);
  {
    std::ofstream file("tone.wav", std::ios::binary);
    const std::vector<std::uint8_t> header = host::wavHeader(kFileRateHz, static_cast<std::uint32_t>(tone.size()));
    file.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    file.write(reinterpret_cast<const char*>(tone.data()), static_cast<std::streamsize>(2 * tone.size()));
  }
  host::HeadlessSession receiving("wait 9000\nkey Esc\n", "politon-live");
  std::string reason;
  auto source = host::WavAudio::open("tone.wav", "", reason);
  ASSERT_TRUE(source) << reason;
  receiving.attachAudio(std::move(source));
  ASSERT_EQ(receiving.run(runPolitonLive), 0);
  // The waterfall shows 1000 Hz at x 110 and 3000 Hz at x 366.
  auto columnOf = [](double hz) { return static_cast<int>(std::lround(110 + (hz - 1000) * 0.128)); };
  const gfx::Screen& screen = receiving.pc().screen;
  // Every row that shows the tone (the greeting scrolling further down keeps its letters).
  int rowsWithTone = 0;
  // 2300 Hz falls in column 276 and its image in column 75, so columns 72 to 78 must be black
  // wherever the tone is lit.
  for (int y = 100; y <= 451; ++y) {
    if (screen.pixel(columnOf(kToneHz), y) < 7) continue;
    ++rowsWithTone;
    for (int x = columnOf(kImageHz) - 3; x <= columnOf(kImageHz) + 3; ++x)
      ASSERT_EQ(screen.pixel(x, y), 0) << "x " << x << ", y " << y;
  }
  // Without this the test would also pass on a waterfall that shows no tone at all.
  EXPECT_GT(rowsWithTone, 40);
}

TEST_F(LiveProgram, ASignalDuringATransmissionEndsTheProgramUnkeyedWithEverythingGivenBack) {
  host::HeadlessSession session("wait 300\ntype TEST\nkey Home\nwait 20000\nkey Esc\n", "politon-live",
                                testing::stationDevices());
  testing::PttCable cable(session.runtime().clock());
  session.pc().devices.attachSerial(1, &cable);
  // Comes before the raise: with no handler in place SIGTERM would end the test process itself.
  rt::installStopSignals();
  session.clock().schedule(3'000'000, [] { std::raise(SIGTERM); });
  EXPECT_EQ(session.run(runPolitonLive), 128 + SIGTERM);
  ASSERT_EQ(cable.changes.size(), 2u);
  EXPECT_FALSE(cable.changes[1].dtr || cable.changes[1].rts);
  // 0x2FC is COM2's modem control register, base 0x2F8 + 4, where PttOff writes 0 to drop DTR and
  // RTS.
  EXPECT_EQ(session.pc().machine.ports().readByte(0x2FC), 0x00);
  sounddrv::XmsStore xms(session.pc().machine);
  xms.XmsInit();
  EXPECT_EQ(xms.XmsFreeKb(), dev::DevicesConfig::kDefaultXmsKb);
}

// The text page as lines without their trailing blanks.
std::vector<std::string> pageLines(const gfx::Screen& screen) {
  std::vector<std::string> lines;
  for (int row = 0; row < gfx::Screen::kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < gfx::Screen::kTextColumns; ++column)
      line += static_cast<char>(screen.cell(row, column).character);
    // On a blank row the search returns npos, and npos + 1 wraps to 0, so the whole line is erased
    // and the row is left out.
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST_F(LiveProgram, ShortExtendedMemoryIsReportedOnTheTextPageWithTheBytesAskedFor) {
  struct Case {
    std::uint32_t xmsKb;
    std::vector<std::string> report;
  };
  // The reports come from two different requests: 2 KB fails the one for 3072 bytes (3 KB), while
  // 8 KB passes it and fails the one for 106496 (104 KB). The full 8192 bytes reported free mean
  // that no block is held at that point.
  const Case cases[] = {
      {2,
       {"ERROR:  Not enough free XMS", "        Bytes required:  3072", "        Bytes free:      2048"}},
      {8,
       {" ERRO: memoria XMS insuficiente!", "       Bytes necessarios: 106496", "       Bytes livres:      8192"}},
  };
  for (const Case& c : cases) {
    dev::DevicesConfig devices = testing::stationDevices();
    devices.xmsKb = c.xmsKb;
    host::HeadlessSession session("wait 500\nkey Home\nwait 500\n", "politon-live", devices);
    EXPECT_EQ(session.run(runPolitonLive), 2) << c.xmsKb;
    EXPECT_EQ(session.pc().screen.mode(), gfx::DisplayMode::Text) << c.xmsKb;
    EXPECT_EQ(pageLines(session.pc().screen), c.report) << c.xmsKb;
  }
}

}  // namespace
}  // namespace cascata::live
