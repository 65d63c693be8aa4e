/*
 * Plays known samples from extended memory through the PC's sound card and checks what reached the
 * line output. playPattern stores the pattern through a staging buffer, runs playSound and gathers
 * the outcome in a PlaybackResult, which the tests compare for a normal end, a key press, a
 * missing card and a card whose interrupts stop. expectReleased then holds all four ends to the
 * same rule: vector restored, block freed, transfer stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/host/headless/headless_session.hpp"
#include "politon/playback_run.hpp"
#include "politon/tests/audio_fixture.hpp"
#include "sounddrv/sb_driver.hpp"
#include "sounddrv/xms_block.hpp"
#include "sounddrv/xms_store.hpp"

namespace cascata::politon {
namespace {

using testing::HostInFront;
using testing::KeptAudio;
using testing::pageRowOf;

// On a PC the first interrupt controller's lines start at vector 8, so IRQ 5 is 8 + 5 = 0Dh.
constexpr std::uint8_t kCardVector = 0x0D;  // IRQ 5

// Never 0, and different from sample to sample: a stale or shifted sample shows.
std::int16_t patternSample(std::int32_t index) { return static_cast<std::int16_t>(index % 20000 + 1); }

struct PlaybackResult {
  int status = 0;
  PlaybackEnd end = PlaybackEnd::Finished;
  std::vector<std::int16_t> played;
  bool vectorRestored = false;
  bool blockFreed = false;
  bool cardRunning = false;
  bool keyWaiting = false;
};

// Plays a sound of soundSamples pattern samples from an extended-memory block that holds
// 4096 more of them behind the sound, so that reading past the end would be heard.
PlaybackResult playPattern(host::HeadlessSession& session, std::int32_t soundSamples) {
  KeptAudio audio;
  PlaybackResult result;
  Pc& pc = session.pc();
  pc.devices.attachAudio(&audio);
  const machine::FarPointer vectorBefore = pc.machine.cpu().vector(kCardVector);
  result.status = session.run([&](Pc& runPc) {
    sounddrv::SbDriver sb(runPc.machine);
    sounddrv::XmsStore xms(runPc.machine);
    xms.XmsInit();
    const std::uint16_t freeKbBefore = xms.XmsFreeKb();
    // Whole blocks, with more than 4096 samples behind the sound: 4000 gives 0 + 2 blocks, 4096
    // gives 1 + 2, 252000 gives 61 + 2.
    const std::int32_t storedSamples = (soundSamples / 4096 + 2) * 4096;
    sounddrv::XmsBlock sound(xms);
    ASSERT_TRUE(sound.allocate(static_cast<std::uint16_t>(storedSamples * 2 / 1024)));
    const machine::FarPointer staging = runPc.machine.reserveGlobal(8192);
    // Handle 0 as the source tells XMS that the packed pointer is an address in conventional
    // memory; only DestOffset changes from block to block.
    sounddrv::XmsMoveRecord move{8192, 0, staging.packed(), sound.handle(), 0};
    for (std::int32_t block = 0; block < storedSamples / 4096; ++block) {
      for (std::int32_t i = 0; i < 4096; ++i)
        runPc.machine.memory().writeWord(staging.linear() + 2 * i, static_cast<std::uint16_t>(patternSample(block * 4096 + i)));
      xms.XmsMove(move);
      move.DestOffset += 8192;
    }
    result.end = playSound(runPc, sb, xms, sound, soundSamples);
    // Read while sound is still in scope, so it is playSound that must have freed the block, not
    // the end of the scope.
    result.blockFreed = xms.XmsFreeKb() == freeKbBefore;
    result.cardRunning = runPc.devices.soundCard() && runPc.devices.soundCard()->transferRunning();
    result.keyWaiting = !runPc.keyboard.empty();
  });
  // audio ends with this function while the session lives on, so the devices must drop it first.
  pc.devices.attachAudio(nullptr);
  result.played = audio.played;
  result.vectorRestored = pc.machine.cpu().vector(kCardVector) == vectorBefore;
  return result;
}

void expectReleased(const PlaybackResult& result) {
  EXPECT_TRUE(result.vectorRestored);
  EXPECT_TRUE(result.blockFreed);
  EXPECT_FALSE(result.cardRunning);
}

TEST(Playback, TheSoundThenSilenceAlsoWhenItEndsInsideAHalf) {
  // 4000 = 15 halves and 160 samples; 4096 = 16 halves exactly; 300 ends in the second half.
  for (std::int32_t samples : {4000, 4096, 300}) {
    SCOPED_TRACE(samples);
    host::HeadlessSession session("", "politon");
    const PlaybackResult result = playPattern(session, samples);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.end, PlaybackEnd::Finished);
    // Guards the indexing below and asks for at least one half, 256 samples, of silence after the
    // sound.
    ASSERT_GE(result.played.size(), static_cast<std::size_t>(samples) + 256);
    for (std::int32_t i = 0; i < samples; ++i) ASSERT_EQ(result.played[i], patternSample(i)) << i;
    // The block holds nonzero pattern samples behind the sound, so zeros here come from the
    // playback, not from memory.
    EXPECT_TRUE(std::all_of(result.played.begin() + samples, result.played.end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_GE(pageRowOf(session.pc().screen, "   Aguarde o final ...   ou aperte uma tecla para abortar."), 0);
    expectReleased(result);
  }
}

TEST(Playback, AKeyStopsItAtOnce) {
  host::HeadlessSession session("wait 1000\nkey x\n", "politon");
  const std::int32_t samples = 252000;
  const PlaybackResult result = playPattern(session, samples);
  EXPECT_EQ(result.end, PlaybackEnd::Aborted);
  // About a second of sound, give or take the half in progress: the key is seen at the first
  // poll after it came.
  EXPECT_GE(result.played.size(), 11025u - 256);
  // The whole sound would last 252000 / 11025, nearly 23 seconds; the bounds are 10769 and 11537
  // samples.
  EXPECT_LE(result.played.size(), 11025u + 2 * 256);
  const gfx::Screen& screen = session.pc().screen;
  const int aborted = pageRowOf(screen, "   Abortado pelo usuario!");
  EXPECT_GT(aborted, 0);
  EXPECT_EQ(testing::pageLines(screen)[aborted - 1], "");
  // The key that stopped the sound was taken from the keyboard and cannot answer a later prompt.
  EXPECT_FALSE(result.keyWaiting);
  expectReleased(result);
}

TEST(Playback, NoCardStartsNothing) {
  host::HeadlessSession session("", "politon", dev::DevicesConfig{.soundCard = std::nullopt});
  const PlaybackResult result = playPattern(session, 4000);
  EXPECT_EQ(result.end, PlaybackEnd::NoCard);
  EXPECT_TRUE(result.played.empty());
  EXPECT_GE(pageRowOf(session.pc().screen, "   ERRO: placa de som nao encontrada (SB16 em 220h, IRQ 5, DMA 5)!"), 0);
  EXPECT_LT(pageRowOf(session.pc().screen, "   Gerando o som via placa de som compativel SB, 16 bits DMA ..."), 0);
  expectReleased(result);
}

// Masks the card's interrupt at the controller once the run has played for a while.
class SilencingHost final : public HostInFront {
 public:
  SilencingHost(host::HeadlessSession& session, std::int64_t atUs)
      : HostInFront(session.runtime().host()), session_(session), atUs_(atUs) {}
  void service(rt::WaitKind why) override {
    HostInFront::service(why);
    if (!done_ && session_.clock().nowUs() >= atUs_) {
      machine::PortBus& ports = session_.pc().machine.ports();
      // Port 21h is the mask of the first interrupt controller; setting bit 5 shuts off IRQ 5, and
      // the or keeps the other lines as they were.
      ports.writeByte(0x21, ports.readByte(0x21) | 0x20);
      done_ = true;
    }
  }

 private:
  host::HeadlessSession& session_;
  std::int64_t atUs_;
  bool done_ = false;
};

TEST(Playback, ACardThatStopsInterruptingEndsThePlaybackWithItsOwnLine) {
  host::HeadlessSession session("", "politon");
  SilencingHost host(session, 500'000);
  session.runtime().setHost(&host);
  const PlaybackResult result = playPattern(session, 252000);
  EXPECT_EQ(result.end, PlaybackEnd::CardStopped);
  // The mask comes after half a second, about 5500 samples; the bound of 126000 leaves time for
  // the playback to notice.
  EXPECT_LT(result.played.size(), 252000u / 2);
  EXPECT_GE(pageRowOf(session.pc().screen, "   ERRO: a placa de som parou de responder; o som nao foi ate o fim!"), 0);
  expectReleased(result);
}

}  // namespace
}  // namespace cascata::politon
