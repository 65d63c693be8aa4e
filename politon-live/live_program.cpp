/*
 * Runs the receive loop, with the keyboard served between frames. While the card records one
 * frame, a turn draws the level and spectrum of the frame before; it then waits for the recording,
 * transforms it for the next turn and handles at most one key. LiveRun carries the state that
 * passes from turn to turn. Once soundWorks is false, frames are no longer recorded, but drawing
 * and keys go on until KeyCode is kEsc.
 */
#include "politon-live/live_program.hpp"

#include <string>
#include <vector>

#include "platform/graphics_start.hpp"
#include "platform/pc.hpp"
#include "politon-live/edit_window.hpp"
#include "politon-live/frame_capture.hpp"
#include "politon-live/live_screen.hpp"
#include "politon-live/ptt.hpp"
#include "politon-live/receive_view.hpp"
#include "politon-live/transmitter.hpp"
#include "platform/console/keyboard.hpp"

namespace cascata::live {

namespace {

using namespace con::keys;

constexpr int kShortageStatus = 2;
// Without sound the loop keeps the pace of a capture, so that it does not spin.
constexpr int kSilentTurnMs = 160;
constexpr int kSoundNotice = 0, kPttNotice = 1;
constexpr const char* kNoSoundDevice = " Sem dispositivo de som: sem TX.";
constexpr const char* kCredits = "Cascata: PX0AAA, radio amador, 2026";

// Everything one run holds; the driver is made first so that its exit handler is on the
// chain before anything can start the card.
struct LiveRun {
  LiveRun(Pc& pcOfRun, const host::IdentificationSettings& id)
      : pc(pcOfRun),
        sb(pc.machine),
        xms(pc.machine),
        blockBuffer(pc.machine),
        tables(makeLiveTables()),
        imageBuffer(gfx::Graphics::imageSize(20, 100, 366, 450)),
        view(pc.graphics, imageBuffer),
        edit(pc.graphics),
        ptt(pc),
        capture(pc.machine, sb, xms, blockBuffer),
        identification(id),
        transmitter(pc, sb, xms, blockBuffer, tables, edit, ptt, imageBuffer, &identification) {}

  Pc& pc;
  sounddrv::SbDriver sb;
  sounddrv::XmsStore xms;
  BlockBuffer blockBuffer;
  LiveTables tables;
  std::vector<std::uint8_t> imageBuffer;
  ReceiveView view;
  EditWindow edit;
  PttPort ptt;
  FrameCapture capture;
  TxIdentification identification;
  // Its constructor is handed members from above, so it must stay declared after them: members are
  // made in declaration order.
  Transmitter transmitter;
  // Starts as zeros, because the first turn draws a spectrum before any frame has been
  // transformed.
  FftData fftData{};
  bool soundWorks = true;
  bool noOutputShown = false;
  // The last byte read, or the key that ended a transmission; for an extended key this is its
  // second byte.
  std::uint8_t KeyCode = 0;
};

void startUp(LiveRun& run) {
  gfx::Graphics& graphics = run.pc.graphics;
  startGraphics(run.pc);
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 6);
  drawLiveScreen(graphics, kCredits);
  run.ptt.ShowPort(graphics);
  showStatus(graphics, "RX", 2);
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 6);
}

// The receive side goes quiet for the rest of the run; the screen and the keys stay.
void loseSound(LiveRun& run, const char* why) {
  run.soundWorks = false;
  // The spectrum is still drawn on later turns, and would otherwise repeat the last frame for
  // good.
  run.fftData.fill(0);
  showNotice(run.pc.graphics, kSoundNotice, why);
}

[[noreturn]] void reportFrameShortage(LiveRun& run) {
  // After NoMemory the DMA buffer is still held, so it is given back before the halt.
  run.capture.abandon();
  // Graphics are closed first so that the lines land on the text screen; the size required reads 3
  // * 1024 = 3072.
  run.pc.graphics.close();
  con::Console& console = run.pc.console;
  console.writeLine("ERROR:  Not enough free XMS");
  console.writeLine("        Bytes required:  " + std::to_string(kFrameBlockKb * 1024));
  console.writeLine("        Bytes free:      " + std::to_string(std::uint32_t{run.xms.XmsFreeKb()} * 1024u));
  run.pc.runtime.halt(kShortageStatus);
}

// Starts the next frame when there is sound to record; false when this turn records nothing.
bool startFrame(LiveRun& run) {
  if (!run.soundWorks) return false;
  switch (run.capture.StartCapture()) {
    case FrameCapture::Start::Recording: return true;
    // Needs no break, as reportFrameShortage does not return.
    case FrameCapture::Start::NoMemory: reportFrameShortage(run);
    // StartCapture has already given back the buffer and the block in this case.
    case FrameCapture::Start::NoCard: loseSound(run, " Sem placa de som: so o teclado."); return false;
  }
  return false;
}

void finishFrame(LiveRun& run, bool recording) {
  if (!recording) {
    run.pc.console.delayMs(kSilentTurnMs);
    return;
  }
  // When the wait fails, buffer and block are both given back and soundWorks turns false, which
  // keeps turn from fetching a frame. Otherwise the block is kept for FetchFrame.
  if (!run.sb.SbWaitDone()) {
    run.capture.abandon();
    loseSound(run, " A placa de som parou: sem TX.");
  } else {
    run.capture.StopCapture();
  }
}

void transmit(LiveRun& run, std::int32_t rows) {
  gfx::Graphics& graphics = run.pc.graphics;
  if (!run.soundWorks) {
    showNotice(graphics, kSoundNotice, " Sem som: nao e possivel transmitir.");
    return;
  }
  const Transmitter& tx = run.transmitter;
  run.transmitter.ReadEditWindow(rows);
  // If this is kEsc, the main loop ends after the current turn, just as if the key had been read
  // here.
  if (tx.endKey) run.KeyCode = *tx.endKey;
  // The output is tried again at the next Home: a device plugged in meanwhile is taken.
  if (tx.soundOutputMissing != run.noOutputShown) {
    // Shown on a change only: noOutputShown remembers whether the notice is up, and an empty text
    // replaces it when the output is back.
    showNotice(graphics, kSoundNotice, tx.soundOutputMissing ? kNoSoundDevice : "");
    run.noOutputShown = tx.soundOutputMissing;
  }
  // Comes after the notice above because it uses the same place, so the card's failure is the text
  // that remains.
  if (tx.cardFailed) loseSound(run, " A placa de som parou: sem TX.");
  const std::string& fault = run.ptt.keyingFault();
  // A suspended transmission takes precedence over a keying fault; with neither, an empty text is
  // shown.
  if (tx.suspended)
    showNotice(graphics, kPttNotice, " TX abandonada: programa suspenso.");
  else
    showNotice(graphics, kPttNotice, fault.empty() ? "" : " PTT " + run.ptt.PttPortName + " " + fault);
}

void handleKey(LiveRun& run, std::int32_t rows) {
  con::Console& console = run.pc.console;
  run.KeyCode = console.readKey();
  run.pc.graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 6);
  // A first byte of 0 announces an extended key, whose code is the next byte.
  if (run.KeyCode != 0) {
    run.edit.handleKey(run.KeyCode);
    return;
  }
  run.KeyCode = console.readKey();
  if (run.KeyCode == kHome)
    transmit(run, rows);
  else if (run.KeyCode == kF10)
    run.ptt.SelectNextPort();
  else
    run.edit.handleExtendedKey(run.KeyCode);
  run.ptt.ShowPort(run.pc.graphics);
}

void turn(LiveRun& run) {
  // Recording starts before the drawing, so that the drawing takes place while the frame comes in.
  // The block buffer and fftData still hold the previous frame, and are not overwritten until
  // finishFrame has returned.
  const bool recording = startFrame(run);
  run.view.DrawRxLevel(run.blockBuffer);
  run.view.ScrollWaterfall();
  run.view.AdjustGain(run.view.DrawSpectrum(run.fftData));
  run.edit.blinkCursor();
  finishFrame(run, recording);
  // Taken before the key is handled, so a transmission covers the rows up to where the cursor
  // stood when Home was pressed.
  const std::int32_t rows = RowsToSend(run.edit.cursor.CursorY);
  // soundWorks is looked at again because finishFrame may just have lost the card and released the
  // block.
  if (recording && run.soundWorks) {
    run.capture.FetchFrame();
    run.capture.PrepareSpectrum(run.fftData, run.tables);
  }
  if (run.pc.console.keyPressed()) handleKey(run, rows);
}

}  // namespace

void runPolitonLive(Pc& pc) { runPolitonLiveWithId(pc, {}); }

void runPolitonLiveWithId(Pc& pc, const host::IdentificationSettings& id) {
  LiveRun run(pc, id);
  startUp(run);
  // Must follow startUp, since the notice is drawn on the graphics screen opened there.
  if (pc.devices.soundDeviceMissing()) loseSound(run, kNoSoundDevice);
  do {
    turn(run);
  } while (run.KeyCode != kEsc);
  pc.graphics.setColour(7);
  pc.graphics.close();
  pc.console.normalAttribute();
}

}  // namespace cascata::live
