/*
 * Plays the sound and waits for its end by polling the driver and the keyboard, while the
 * refilling goes on in the driver's callback. Whichever way the wait ends, StopPlayback runs
 * before the return and frees the sound's block, so the handle is spent afterwards.
 */
#include "politon/playback_run.hpp"

#include "platform/pc.hpp"
#include "politon/playback.hpp"

namespace cascata::politon {

PlaybackEnd playSound(Pc& pc, sounddrv::SbDriver& sb, sounddrv::XmsStore& xms, std::uint16_t handle,
                      std::int32_t soundSamples) {
  con::Console& console = pc.console;
  Playback playback(pc.machine, sb, xms, handle, soundSamples);
  if (!playback.StartPlayback()) {
    playback.StopPlayback();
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
      // An extended key arrives as 0 and then a second code; both are read so that neither is left
      // for a later read.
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
  playback.StopPlayback();
  return end;
}

}  // namespace cascata::politon
