#include "politon/playback_run.hpp"

#include "platform/pc.hpp"
#include "sounddrv/block_playback.hpp"

namespace cascata::politon {

namespace {
constexpr std::uint16_t kRateHz = 11025;

// Both halves loaded, the card set up and started for the whole sound; false when no card
// answered, and then nothing was started.
bool StartPlayback(sounddrv::BlockPlayback& playback, const sounddrv::XmsBlock& sound, std::int32_t soundSamples) {
  if (!playback.load(sound, soundSamples, kRateHz)) return false;
  playback.start(soundSamples);
  return true;
}
}  // namespace

PlaybackEnd playSound(Pc& pc, sounddrv::SbDriver& sb, sounddrv::XmsStore& xms, sounddrv::XmsBlock& sound,
                      std::int32_t soundSamples) {
  con::Console& console = pc.console;
  sounddrv::BlockPlayback playback(pc.machine, sb, xms);
  if (!StartPlayback(playback, sound, soundSamples)) {
    playback.StopPlayback(sound);
    console.writeLine("   ERRO: placa de som nao encontrada (SB16 em 220h, IRQ 5, DMA 5)!");
    return PlaybackEnd::NoCard;
  }
  console.writeLine("   Gerando o som via placa de som compativel SB, 16 bits DMA ...");
  console.writeLine();
  console.writeLine("   Aguarde o final ...   ou aperte uma tecla para abortar.");
  PlaybackEnd end = PlaybackEnd::Finished;
  while (!sb.SbDone) {
    if (console.keyPressed()) {
      console.writeLine();
      console.writeLine("   Abortado pelo usuario!");
      if (console.readKey() == 0) console.readKey();
      end = PlaybackEnd::Aborted;
      break;
    }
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
