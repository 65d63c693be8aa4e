/*
 * Drives the transmitter and the PTT port from start to end on the Station fixture and checks what
 * reached the sound output, the serial lines and XMS. One ReadEditWindow() call reads the painted
 * pixels, synthesises and stages the rows, keys the lines, plays and unkeys. The tests end that
 * call in different ways: played out, by a key, by missing sound, by a suspension or by a signal.
 * What they look for again and again is that the lines are up around the sound and down
 * afterwards, and that the XMS block is given back. The last three tests take PttPort alone, with
 * the BIOS port table changed under it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/devices/bios_data_area.hpp"
#include "politon-live/tests/station_fixture.hpp"

namespace cascata::live {
namespace {

using testing::Station;

constexpr std::int64_t kSecondUs = 1'000'000;

// Zero crossings over a stretch of samples, as a frequency at 8000 samples per second.
double frequencyOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count) {
  // Each sample is compared with the one before it, starting inside the stretch, and zero counts
  // as positive. The caller must make sure that from + count does not pass the end of samples.
  int crossings = 0;
  for (std::size_t i = from + 1; i < from + count; ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
  // Two crossings make a cycle: 375 crossings in 1500 samples give 187.5 * 8000 / 1500 = 1000 Hz.
  // One crossing more or less moves the result by about 2.7 Hz.
  return crossings / 2.0 * 8000.0 / static_cast<double>(count);
}

// The end is exclusive and cut to the size of samples, and an empty stretch gives 0. Widening to
// int first keeps the absolute value of -32768 in range.
int peakOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  int peak = 0;
  for (std::size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
  return peak;
}

TEST(Transmit, AnEmptyWindowKeysTheTransmitterForRowsOfSilence) {
  Station station;
  // Taken before the transmission so that the last check can show that the block was released when
  // Transmit() returned.
  const std::uint16_t freeBefore = station.xmsFreeKb();
  EXPECT_EQ(station.transmitter.ReadEditWindow(16), Transmitter::End::Sent);
  const Transmitter& tx = station.transmitter;
  EXPECT_EQ(tx.window().MaxTones, 0);
  // The amplitude is 40000 / (MaxTones + 16), so with no tones it is 40000 / 16 = 2500.
  EXPECT_DOUBLE_EQ(tx.TxAmp, 2500);
  // 16 rows of 2900 samples, or 5.8 seconds at 8000 per second.
  EXPECT_EQ(tx.PlayTotal, 46400);
  EXPECT_EQ(tx.staging().SampleCount, 17 * 2900) << "N + 1 rows are synthesised";
  EXPECT_EQ(tx.sbStartCount, 46400 - 512) << "the card stops after the last fade";
  EXPECT_EQ(tx.screen().TxBarX - 1, 62) << "level-chart lines of a 17-row transmission";
  EXPECT_GE(station.audio.played.size(), 46336u);
  EXPECT_EQ(peakOf(station.audio.played, 0, station.audio.played.size()), 0);
  ASSERT_EQ(station.cable.changes.size(), 2u);
  EXPECT_TRUE(station.cable.changes[0].dtr && station.cable.changes[0].rts);
  EXPECT_FALSE(station.cable.changes[1].dtr || station.cable.changes[1].rts);
  EXPECT_EQ(station.mcr(), 0x00);
  EXPECT_EQ(station.xmsFreeKb(), freeBefore);
}

TEST(Transmit, EachColumnSoundsItsToneAndAFullRowIsClippedNotWrapped) {
  struct Case {
    int firstColumn, lastColumn;
    double frequencyHz;  // 0: many tones
  };
  // Columns 1 and 88 are 1400 Hz apart over 87 steps, about 16 Hz each, so the tolerance of 12 Hz
  // below is narrower than the average step between columns.
  for (Case c : {Case{1, 1, 1000}, Case{88, 88, 2400}, Case{1, 88, 0}}) {
    Station station;
    // 17 rows are painted for a 16-row transmission because one row more than asked for is
    // synthesised.
    for (int column = c.firstColumn; column <= c.lastColumn; ++column) station.whiteColumn(column, 17);
    station.transmitter.ReadEditWindow(16);
    const std::vector<std::int16_t>& played = station.audio.played;
    // Guards the frequency measurement, which reads samples 3600 to 5099; row 2 runs from 2900 to
    // 5799.
    ASSERT_GE(played.size(), 2u * 2900);
    if (c.frequencyHz != 0) {
      // The steady middle of row 2, between its fades.
      EXPECT_NEAR(frequencyOf(played, 2900 + 700, 1500), c.frequencyHz, 12) << c.firstColumn;
      continue;
    }
    EXPECT_GT(peakOf(played, 0, played.size()), 30000) << "88 tones come near full scale";
    // A value that wraps past 32767 lands near -32768, a step of almost 65535, while a clipped one
    // stays at the limit. With 88 tones TxAmp is 40000 / 104, about 384.6, and 88 times that is
    // about 33846, just over the 16-bit range.
    for (std::size_t i = 1; i < played.size(); ++i)
      ASSERT_LT(std::abs(played[i] - played[i - 1]), 40000) << "a wrapped sample at " << i;
    // The level bar stays inside its box: nothing green on the frame above it or beyond.
    for (int x = 387; x <= 620; ++x)
      for (int y = 95; y <= 99; ++y) ASSERT_NE(station.pc.graphics.pixel(x, y), 10) << x << "," << y;
  }
}

TEST(Transmit, TheLastSamplesPlayedHaveFadedToSilence) {
  Station station;
  station.whiteColumn(40, 17);
  station.transmitter.ReadEditWindow(16);
  const std::vector<std::int16_t>& played = station.audio.played;
  const int peak = peakOf(played, 0, played.size());
  // Trailing zeros are skipped so that the check looks at the last 32 samples that end in sound, 4
  // ms, and not at plain silence.
  std::size_t last = played.size();
  while (last > 0 && played[last - 1] == 0) --last;
  // Besides showing that the sound ran almost to its end, this keeps last - 32 from going below
  // zero in unsigned arithmetic.
  ASSERT_GT(last, 46000u);
  EXPECT_LT(peakOf(played, last - 32, last), peak / 50) << "the card stopped inside the fade: a click";
}

TEST(Transmit, AKeyEndsPlaybackAndTheLinesDropOnTheRaisedPort) {
  Station station;
  station.whiteColumn(10, 17);
  // 0xFF is a value the test does not expect, so the check for 0x03 fails if the scheduled read
  // never runs.
  std::uint8_t mcrWhileSounding = 0xFF;
  station.at(2 * kSecondUs, [&] { mcrWhileSounding = station.mcr(); });
  // play() looks at the keyboard once per pass of seven 85 ms delays, so the key may wait up to
  // about 595 ms before it ends the sound.
  station.at(3 * kSecondUs, [&] { station.pc.keyboard.push('x'); });
  EXPECT_EQ(station.transmitter.ReadEditWindow(16), Transmitter::End::Aborted);
  EXPECT_EQ(station.transmitter.endKey, std::optional<std::uint8_t>('x'));
  EXPECT_EQ(mcrWhileSounding, 0x03);
  EXPECT_EQ(station.mcr(), 0x00);
  EXPECT_LT(station.audio.played.size(), 46400u / 2);
  EXPECT_FALSE(station.ptt.keyed());
  ASSERT_EQ(station.cable.changes.size(), 2u);
  EXPECT_LE(station.cable.changes[0].atUs, station.audio.firstSoundUs);
  // Holds because Transmit() calls StopPlayback() before PttOff().
  EXPECT_GE(station.cable.changes[1].atUs, station.audio.lastSoundUs) << "unkeyed while the cut sound still played";
}

TEST(Transmit, TheLinesGoUpBeforeTheFirstSoundAndDownAfterTheLast) {
  Station station;
  station.whiteColumn(30, 17);
  station.transmitter.ReadEditWindow(16);
  ASSERT_EQ(station.cable.changes.size(), 2u);
  // send() raises the lines before it starts playback, so keying can at the latest share the time
  // of the first sound.
  EXPECT_LE(station.cable.changes[0].atUs, station.audio.firstSoundUs);
  EXPECT_GE(station.cable.changes[1].atUs, station.audio.lastSoundUs);
}

TEST(Transmit, AKeyTypedDuringSynthesisAbandonsTheTransmissionUnkeyed) {
  Station station;
  const std::uint16_t freeBefore = station.xmsFreeKb();
  // Transmit() looks for a key only after the rows are staged, so one pushed before the call is
  // found at the same place as one typed during synthesis.
  station.pc.keyboard.push(27);
  EXPECT_EQ(station.transmitter.ReadEditWindow(63), Transmitter::End::NotStarted);
  EXPECT_EQ(station.transmitter.endKey, std::optional<std::uint8_t>(27));
  // PttOff() is called on this path too, though nothing was keyed; the empty log shows that it
  // leaves the lines alone in that case.
  EXPECT_TRUE(station.cable.changes.empty());
  EXPECT_TRUE(station.audio.played.empty());
  EXPECT_EQ(station.xmsFreeKb(), freeBefore);
}

TEST(Transmit, NoCardOrNoSoundOutputNoKeying) {
  enum class Missing { Card, DeviceAtStart, Output };
  // Without a card, load() fails and sets cardFailed. In the other two cases the load succeeds and
  // the check of the output sets soundOutputMissing. Both steps come before PttOn(), so the cable
  // sees nothing. Transmit() does not reset cardFailed, and each case has its own Station.
  for (Missing missing : {Missing::Card, Missing::DeviceAtStart, Missing::Output}) {
    SCOPED_TRACE(static_cast<int>(missing));
    Station station(testing::stationDevices(missing != Missing::Card));
    if (missing == Missing::DeviceAtStart) station.pc.devices.setSoundDeviceMissing(true);
    if (missing == Missing::Output) station.audio.opens = false;
    station.whiteColumn(10, 17);
    const std::uint16_t freeBefore = station.xmsFreeKb();
    EXPECT_EQ(station.transmitter.ReadEditWindow(16), Transmitter::End::NotStarted);
    EXPECT_EQ(station.transmitter.cardFailed, missing == Missing::Card);
    EXPECT_EQ(station.transmitter.soundOutputMissing, missing != Missing::Card);
    EXPECT_TRUE(station.cable.changes.empty());
    EXPECT_TRUE(station.audio.played.empty());
    EXPECT_EQ(station.xmsFreeKb(), freeBefore);
  }
}

#ifdef SIGTSTP
TEST(Transmit, CtrlZWhileKeyedStopsTheSoundDropsTheLinesAndAbandonsTheTransmission) {
  // Keyed while the BIOS still waits for the modem, before any sound; or a second into it.
  for (bool duringSound : {false, true}) {
    SCOPED_TRACE(duringSound);
    Station station;
    station.whiteColumn(10, 17);
    const std::uint16_t freeBefore = station.xmsFreeKb();
    rt::installStopSignals();
    std::uint8_t mcrWhenSuspended = 0xFF;
    std::size_t playedWhenSuspended = 0;
    // The suspender given here only notes the state at the point where the process would sleep,
    // and returns at once.
    station.runtime.setSuspender([&] {
      mcrWhenSuspended = station.mcr();
      playedWhenSuspended = station.audio.played.size();
    });
    // The sound case raises the signal once 8000 samples, one second, have been played. The other
    // raises it at 50 ms, while PttOn() is still waiting, so send() must give up before
    // playback.start().
    if (duringSound)
      station.audio.afterPlay = [&, raised = false]() mutable {
        // The raised flag is needed because the size stays above 8000, and each later block would
        // raise the signal again.
        if (!raised && station.audio.played.size() >= 8000) std::raise(SIGTSTP);
        raised = raised || station.audio.played.size() >= 8000;
      };
    else
      station.at(50'000, [] { std::raise(SIGTSTP); });
    EXPECT_EQ(station.transmitter.ReadEditWindow(16), Transmitter::End::Aborted);
    EXPECT_TRUE(station.transmitter.suspended);
    EXPECT_FALSE(station.transmitter.endKey);
    EXPECT_EQ(mcrWhenSuspended, 0x00);
    // The lines drop once, for the suspension; the PttOff() at the end of Transmit() must not add
    // a third entry.
    ASSERT_EQ(station.cable.changes.size(), 2u);
    EXPECT_FALSE(station.cable.changes[1].dtr || station.cable.changes[1].rts);
    EXPECT_EQ(playedWhenSuspended > 0, duringSound);
    EXPECT_EQ(station.audio.played.size(), playedWhenSuspended) << "sound after the lines dropped";
    EXPECT_EQ(station.xmsFreeKb(), freeBefore);
    EXPECT_FALSE(station.pc.devices.soundCard()->transferRunning());
  }
}
#endif

TEST(Transmit, ASignalDuringPlaybackStillUnkeysAndGivesEverythingBack) {
  Station station;
  station.whiteColumn(10, 17);
  const std::uint16_t freeBefore = station.xmsFreeKb();
  rt::installStopSignals();
  station.at(2 * kSecondUs, [] { std::raise(SIGTERM); });
  // The transmission runs inside runtime.run() so that the signal comes back as a status, 128 +
  // SIGTERM, and the checks after it can still be made.
  const int status = station.runtime.run([&] { station.transmitter.ReadEditWindow(16); });
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(station.mcr(), 0x00);
  ASSERT_EQ(station.cable.changes.size(), 2u);
  EXPECT_FALSE(station.cable.changes[1].rts);
  EXPECT_EQ(station.xmsFreeKb(), freeBefore);
  EXPECT_FALSE(station.sb.SbStalled());
}

TEST(Ptt, UnkeysThePortItKeyedWhateverBaseTheTableGives) {
  Station station;
  dev::BiosDataArea bios(station.pc.machine.memory());
  // Entry 0 is what the program calls COM-1, so selecting COM-1 now leads to the hardware at
  // 0x2F8, which is COM2.
  bios.setComBase(0, 0x2F8);  // a table that lists the one port first
  bios.setComBase(1, 0);
  std::vector<std::uint16_t> written;
  station.pc.machine.ports().setObserver([&](const machine::PortAccess& access) {
    // Only writes to the two modem control registers count, 0x3F8 + 4 and 0x2F8 + 4; other traffic
    // on the ports is left out.
    if (access.isWrite && (access.port == 0x3FC || access.port == 0x2FC)) written.push_back(access.port);
  });
  // The selection starts at COM-2, so three steps pass COM-3 and COM-4 and wrap round to COM-1.
  for (int i = 0; i < 3; ++i) station.ptt.SelectNextPort();  // COM-1
  ASSERT_EQ(station.ptt.PttPortName, "COM-1");
  station.ptt.PttOn();
  EXPECT_EQ(station.mcr(), 0x03);
  station.ptt.PttOff();
  EXPECT_EQ(station.mcr(), 0x00);
  // One write to raise and one to drop, both to the port that the table named.
  EXPECT_EQ(written, (std::vector<std::uint16_t>{0x2FC, 0x2FC}));
  EXPECT_TRUE(station.ptt.keyingFault().empty());

  station.ptt.SelectNextPort();  // COM-2, which the table now leaves out
  // Clears the two earlier writes, so that an empty list means a zero table entry kept PttOn() and
  // PttOff() from touching either port.
  written.clear();
  station.ptt.PttOn();
  station.ptt.PttOff();
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(station.ptt.keyingFault(), "nao configurada");
}

TEST(Ptt, F10CyclesThePortsAndAFailingPortIsSaid) {
  Station station;
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    station.ptt.SelectNextPort();
    shown.push_back(station.ptt.PttPortName);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"COM-3", "COM-4", "COM-1", "COM-2"}));
  // The fourth step comes back to the starting port; PttIndex counts from zero, so 1 is COM-2.
  EXPECT_EQ(station.ptt.PttIndex, 1);
  EXPECT_TRUE(station.cable.changes.empty()) << "passing a port opens nothing";

  station.cable.faultNow = dev::LinkFault::NoPermission;
  station.ptt.PttOn();
  station.ptt.PttOff();
  // The fault is read after PttOff(), so it has to outlast the keying that met it for the screen
  // to show it.
  EXPECT_EQ(station.ptt.keyingFault(), "sem permissao (dialout)");
  station.ptt.ShowPort(station.pc.graphics);
  EXPECT_EQ(station.pc.graphics.journal().back().colour, 12) << "the port cell is marked";
}

TEST(Ptt, AReorderedTableGivesTheFaultOfThePortItNames) {
  dev::DevicesConfig config = testing::stationDevices();
  // stationDevices() sets up only entry 1, and this test needs real hardware behind both table
  // entries.
  config.serialPorts[0] = dev::standardSerialPort(0);
  Station station(config);
  testing::PttCable com1(station.runtime.clock());
  station.pc.devices.attachSerial(0, &com1);
  station.cable.faultNow = dev::LinkFault::Busy;  // COM2, at 2F8
  dev::BiosDataArea bios(station.pc.machine.memory());
  bios.setComBase(0, 0x2F8);
  bios.setComBase(1, 0x3F8);
  for (int i = 0; i < 3; ++i) station.ptt.SelectNextPort();  // COM-1, whose entry names 2F8
  station.ptt.PttOn();
  station.ptt.PttOff();
  // COM-1 leads through its entry to 0x2F8, where the busy cable is, so the fault must be looked
  // up by base address and not by the number in the port's name.
  EXPECT_EQ(station.ptt.keyingFault(), "ocupada");
  station.ptt.SelectNextPort();  // COM-2, whose entry names 3F8
  station.ptt.PttOn();
  station.ptt.PttOff();
  // COM-2 leads to 0x3F8 and the faultless com1, so the text from the previous port must be gone
  // as well.
  EXPECT_EQ(station.ptt.keyingFault(), "");
}

}  // namespace
}  // namespace cascata::live
