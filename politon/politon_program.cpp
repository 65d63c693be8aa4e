/*
 * Carries a run from the title to a sound played or written to a file. The menu key picks the
 * output, the prompts collect a file name and the lines, and the generation turns the lines into
 * tones stored in an extended-memory block. One PolitonRun holds the state that the steps hand on,
 * so their order matters: playing relies on the rows and the block that the generation leaves. A
 * second entry takes its lines from the caller and goes straight to generating and playing. Steps
 * that cannot go on halt the runtime with a status.
 */
#include "politon/politon_program.hpp"

#include <optional>
#include <string>

#include "platform/graphics_start.hpp"
#include "platform/pc.hpp"
#include "platform/runtime/dos_names.hpp"
#include "platform/runtime/worker_pool.hpp"
#include "politon/credits.hpp"
#include "politon/generation_screen.hpp"
#include "politon/peak_trace.hpp"
#include "politon/playback_run.hpp"
#include "politon/prompts.hpp"
#include "politon/sound_size.hpp"
#include "politon/sound_store.hpp"
#include "politon/text_layout.hpp"
#include "politon/title_screen.hpp"
#include "politon/tone_synthesizer.hpp"
#include "politon/tone_tables.hpp"
#include "sounddrv/sb_driver.hpp"
#include "sounddrv/xms_block.hpp"
#include "sounddrv/xms_store.hpp"
#include "soundfile/sound_file_writer.hpp"

namespace cascata::politon {

namespace {

constexpr int kWhite = 15;
constexpr char kRefusedNameNote[] =
    "DOS took no such name (a device name such as CON, a leading dot, or one of \" * + , : ; < = > ? [ ] |)";

// Everything one run holds; the driver is made first so that its exit handler is on the
// chain before anything can start the card.
struct PolitonRun {
  // Members are built in the order of their declaration and destroyed in reverse, so xms must stay
  // declared above block, which is built on it.
  explicit PolitonRun(Pc& pcOfRun)
      : pc(pcOfRun), sb(pc.machine), xms(pc.machine), block(xms), blockBuffer(pc.machine.reserveGlobal(kBlockBytes)) {}
  Pc& pc;
  sounddrv::SbDriver sb;
  sounddrv::XmsStore xms;
  // The sound's block: however the run ends (a signal during the synthesis or the playback),
  // it goes back.
  sounddrv::XmsBlock block;
  machine::FarPointer blockBuffer;  // where each block waits for its move to extended memory
  ToneTables tables;
  std::string credits;
  ToneMatrix matrix;
  Output output = Output::Playback;
  std::string fileStem;
  TextLines lines = kDemonstrationLines;
  // Stays 0 until generate has laid out the text; the byte count, the sample count and the store
  // size are all worked out from it.
  std::int32_t rows = 0;
};

// Pass clear as false when text just written, such as the farewell, has to stay on the screen.
[[noreturn]] void leave(Pc& pc, bool clear) {
  pc.console.normalAttribute();
  if (clear) pc.console.clearScreen();
  pc.runtime.halt(kLeftStatus);
}

void showTitle(PolitonRun& run) {
  startGraphics(run.pc);
  drawTitleScreen(run.pc.graphics, run.credits, run.matrix);
  const std::uint8_t key = animateTitleUntilKey(run.pc, run.matrix);
  // The graphics are closed before the key is acted on, because the help and the farewell are
  // written in text mode.
  run.pc.graphics.close();

  con::Console& console = run.pc.console;
  writeHelp(console, run.credits);
  const std::optional<Output> output = outputForKey(key);
  if (!output) {
    writeFarewell(console);
    leave(run.pc, false);
  }
  run.output = *output;
  writeChoice(console, run.output);
}

// Playback would come out as Mmv here, so callers test for it first.
soundfile::SoundFileKind fileKind(Output output) {
  return output == Output::WavFile ? soundfile::SoundFileKind::Wav : soundfile::SoundFileKind::Mmv;
}

void askForTheSound(PolitonRun& run) {
  con::Console& console = run.pc.console;
  if (run.output != Output::Playback) {
    run.fileStem = askFileName(console);
    if (run.fileStem.empty()) {
      console.clearScreen();
      run.pc.runtime.halt(kLeftStatus);
    }
    // DOS ended the run at the file's creation; here it ends before the lines are typed for nothing.
    const std::string fileName = soundfile::soundFileName(fileKind(run.output), run.fileStem);
    if (rt::dosRefusesName(fileName, rt::Slashes::BetweenFolders))
      run.pc.runtime.fatalIo(fileName, rt::IoResult::PathNotFound, 0, kRefusedNameNote);
  }
  const std::optional<TextLines> lines = askTextLines(console);
  if (!lines) leave(run.pc, true);
  run.lines = *lines;
}

// Does not return, so generate can take the block as held after its allocation test.
[[noreturn]] void reportXmsShortage(PolitonRun& run) {
  run.pc.graphics.close();
  con::Console& console = run.pc.console;
  console.setTextColour(kWhite);
  console.writeLine(" ERRO: memoria XMS insuficiente!");
  console.writeLine("       Bytes necessarios: " + std::to_string(soundBytes(run.rows)));
  // The product fits 32 bits up to 4194303 KB; 65535 KB, for example, gives 67107840 bytes.
  const std::uint32_t freeBytes = std::uint32_t{run.xms.XmsFreeKb()} * 1024u;
  console.writeLine("       Bytes livres:      " + std::to_string(freeBytes));
  run.pc.runtime.halt(kXmsShortStatus);
}

// Needs the tables, the lines and the output to be set, and the file stem too unless the sound is
// to be played.
void generate(PolitonRun& run) {
  Pc& pc = run.pc;
  startGraphics(pc);
  run.rows = layOutToneText(pc.graphics, run.lines, run.matrix);
  const std::int32_t samples = soundSamples(run.rows);
  drawGenerationLabels(pc.graphics, soundBytes(run.rows));

  // Comes before the file is opened, so a sound that does not fit stops the run with no file
  // begun.
  if (!run.block.allocate(storeSizeKb(run.rows))) reportXmsShortage(run);

  // Stays empty for playback, and the store then gets a null pointer. It is declared before the
  // store so that it outlives it.
  std::optional<soundfile::SoundFileWriter> file;
  if (run.output != Output::Playback) {
    const soundfile::SoundFileKind kind = fileKind(run.output);
    file.emplace(pc.runtime);
    drawRecordingLabel(pc.graphics, soundfile::soundFileName(kind, run.fileStem));
    file->open(kind, run.fileStem, static_cast<std::uint32_t>(samples));
  }
  PeakTrace trace(pc.graphics);
  trace.drawFrame(soundBytes(run.rows));

  SoundStore store(pc.machine, run.xms, run.blockBuffer, run.block, file ? &*file : nullptr);
  BlockBuffer buffer(store);
  rt::WorkerPool workers(synthesisWorkers());
  synthesizeTones(run.matrix, run.tables, run.rows, buffer, trace, workers);
  store.finish();

  pc.graphics.close();
  pc.console.writeLine();
}

void play(PolitonRun& run) {
  const PlaybackEnd end = playSound(run.pc, run.sb, run.xms, run.block, soundSamples(run.rows));
  // A key that aborts the sound counts as a normal end and returns like a finished one; the other
  // three ends halt with the sound card status.
  if (end == PlaybackEnd::NoCard || end == PlaybackEnd::NoSoundDevice || end == PlaybackEnd::CardStopped) {
    run.pc.console.normalAttribute();
    run.pc.runtime.halt(kNoSoundCardStatus);
  }
}

}  // namespace

void runPoliton(Pc& pc) {
  PolitonRun run(pc);
  run.tables = makeToneTables();
  run.credits = restoreCredits();
  showTitle(run);
  askForTheSound(run);
  generate(run);
  // playSound gives the block back itself; a file run never gets there, so its block is released
  // here.
  if (run.output == Output::Playback)
    play(run);
  else
    run.block.release();
  pc.console.normalAttribute();
  pc.console.clearScreen();
}

// The credits are left empty, as only the title and the help use them, and the screen is not
// cleared afterwards, which leaves the notices standing.
void playPolitonLines(Pc& pc, const TextLines& lines) {
  PolitonRun run(pc);
  run.tables = makeToneTables();
  run.lines = lines;
  run.output = Output::Playback;
  generate(run);
  play(run);
}

}  // namespace cascata::politon
