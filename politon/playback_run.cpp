/*
 * Plays a sound already held in extended memory while the text console shows notices, and reports
 * how the playing ended. The samples are loaded first, then the sound output is opened, and only
 * then does the card start. After that a loop polls for the driver's done flag, a key or a stalled
 * card.
 */
#include "politon/playback_run.hpp"

#include <optional>

#include "platform/pc.hpp"
#include "platform/runtime/operator_channel.hpp"
#include "sounddrv/block_playback.hpp"

namespace cascata::politon {

namespace {
constexpr std::uint16_t kRateHz = 11025;

// Both halves loaded, the card set up and started for the whole sound once it has somewhere
// to go; otherwise nothing is started and the line says why.
std::optional<PlaybackEnd> StartPlayback(Pc& pc, sounddrv::BlockPlayback& playback, const sounddrv::XmsBlock& sound,
                                         std::int32_t soundSamples) {
  if (!playback.load(sound, soundSamples, kRateHz)) {
    pc.console.writeLine("   ERRO: placa de som nao encontrada (SB16 em 220h, IRQ 5, DMA 5)!");
    return PlaybackEnd::NoCard;
  }
  if (!pc.devices.soundOutputOpen(kRateHz)) {
    pc.console.writeLine("   ERRO: nenhum dispositivo de som; nada foi tocado!");
    rt::tellOperator(pc.runtime.programName() + ": no sound device: nothing was played");
    return PlaybackEnd::NoSoundDevice;
  }
  playback.start(soundSamples);
  // Empty means the card is running and the caller has to wait for it.
  return std::nullopt;
}
}  // namespace

PlaybackEnd playSound(Pc& pc, sounddrv::SbDriver& sb, sounddrv::XmsStore& xms, sounddrv::XmsBlock& sound,
                      std::int32_t soundSamples) {
  con::Console& console = pc.console;
  sounddrv::BlockPlayback playback(pc.machine, sb, xms);
  if (const std::optional<PlaybackEnd> notStarted = StartPlayback(pc, playback, sound, soundSamples)) {
    // Needed though nothing plays: the caller leaves the release of the block to this function.
    playback.StopPlayback(sound);
    return *notStarted;
  }
  console.writeLine("   Gerando o som via placa de som compativel SB, 16 bits DMA ...");
  console.writeLine();
  console.writeLine("   Aguarde o final ...   ou aperte uma tecla para abortar.");
  PlaybackEnd end = PlaybackEnd::Finished;
  while (!sb.SbDone) {
    if (console.keyPressed()) {
      console.writeLine();
      console.writeLine("   Abortado pelo usuario!");
      // A function or arrow key arrives as 0 and then a second code, which is read too so that it
      // does not wait for a later prompt.
      if (console.readKey() == 0) console.readKey();
      end = PlaybackEnd::Aborted;
      break;
    }
    // Without this test a silent card would keep the loop waiting until a key is pressed.
    if (sb.SbStalled()) {
      console.writeLine();
      console.writeLine("   ERRO: a placa de som parou de responder; o som nao foi ate o fim!");
      end = PlaybackEnd::CardStopped;
      break;
    }
  }
  playback.StopPlayback(sound);
  return end;
}

}  // namespace cascata::politon
