/*
 * Runs the whole program headlessly from scripts of keys and checks what a user would be left
 * with: exit status, drawn texts, text page, files and free extended memory. runPolitonWith does
 * one run and copies the outcome into a ProgramRun, since the session ends with it; answering
 * builds the usual script. Tests that need pixels or cell attributes keep a HeadlessSession
 * themselves. For the sound, expectedSound synthesizes the same lines apart from the program, and
 * toneLevel measures single columns in the samples. Failures come from device settings, raised
 * signals or a host put in front of the session's own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <vector>

#include "platform/host/audio/wav_audio.hpp"
#include "platform/host/headless/headless_session.hpp"
#include "politon/block_buffer.hpp"
#include "politon/credits.hpp"
#include "politon/peak_trace.hpp"
#include "politon/politon_program.hpp"
#include "politon/sound_size.hpp"
#include "politon/tests/audio_fixture.hpp"
#include "politon/tests/politon_fixture.hpp"
#include "tests/support/stop_signals.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/utf8_names.hpp"
#include "politon/tone_synthesizer.hpp"
#include "platform/runtime/worker_pool.hpp"
#include "soundfile/sound_file_format.hpp"
#include "sounddrv/xms_store.hpp"
#include "tests/support/tone_measure.hpp"

namespace cascata::politon {
namespace {

using testing::pageLines;
using testing::pageRowOf;
using testing::samplesOf;
using testing::word32At;

struct ProgramRun {
  int status = 0;
  std::vector<gfx::JournalEntry> journal;
  std::vector<std::string> page;
  std::uint16_t xmsFreeKbAfter = 0;
  bool inTextMode = false;
};

// One headless run of the whole program on a PC with the given devices; prepare may attach
// audio or put a host in front.
ProgramRun runPolitonWith(const std::string& script, const std::function<void(host::HeadlessSession&)>& prepare = {},
                          const dev::DevicesConfig& devices = {}) {
  host::HeadlessSession session(script, "politon", devices);
  // Comes after the session is built, so that prepare can wrap the host already in place, and
  // before the program starts.
  if (prepare) prepare(session);
  ProgramRun run;
  run.status = session.run(runPoliton);
  Pc& pc = session.pc();
  run.journal = pc.graphics.journal();
  run.page = pageLines(pc.screen);
  run.inTextMode = pc.screen.mode() == gfx::DisplayMode::Text;
  // A second store on the same machine sees what the program left allocated; a block not given
  // back shows as fewer free KB.
  sounddrv::XmsStore xms(pc.machine);
  xms.XmsInit();
  run.xmsFreeKbAfter = xms.XmsFreeKb();
  return run;
}

// The script of a run that gets as far as the sound: the menu key (after a look at the
// animation), what to do then, the name for a file, the lines.
std::string answering(char key, const std::string& name, const TextLines& lines, const std::string& afterKey = {}) {
  // answering('2', "CQDX", {"CQ", "", ""}) waits, presses 2, types CQDX and Enter, then CQ and
  // Enter, then Enter twice. An empty name leaves out the answer to the name question, which key 1
  // does not ask.
  std::string script = std::string("wait 1000\nkey ") + key + "\n" + afterKey;
  if (!name.empty()) script += "type " + name + "\nkey Enter\n";
  for (const std::string& line : lines) script += (line.empty() ? "" : "type " + line + "\n") + "key Enter\n";
  return script;
}

// The first journal entry with exactly this text, or null. The pointer leads into run.journal, so
// run must outlive it.
const gfx::JournalEntry* drawn(const ProgramRun& run, const std::string& text) {
  auto found = std::find_if(run.journal.begin(), run.journal.end(), [&](const gfx::JournalEntry& e) { return e.text == text; });
  return found == run.journal.end() ? nullptr : &*found;
}

bool startsWithText(const ProgramRun& run, const std::string& prefix) {
  // rfind with position 0 tries the start of the text alone, so a match further on does not count.
  return std::any_of(run.journal.begin(), run.journal.end(),
                     [&](const gfx::JournalEntry& e) { return e.text.rfind(prefix, 0) == 0; });
}

bool pageHas(const std::vector<std::string>& page, const std::string& line) {
  return std::find(page.begin(), page.end(), line) != page.end();
}

// A page saved by the script's page command. A file that cannot be opened gives no lines at all.
std::vector<std::string> pageFile(const std::string& name) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Trimmed as pageLines does, so that both compare with the same strings; for a line of blanks
    // npos + 1 is 0 and all of it goes.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

bool blank(const std::vector<std::string>& page) {
  return std::all_of(page.begin(), page.end(), [](const std::string& line) { return line.empty(); });
}

// What the sound of these lines must hold: the synthesis of their picture, padded.
std::vector<std::int16_t> expectedSound(const TextLines& lines, std::int32_t& rows) {
  struct Sink final : BlockSink {
    // Collects whole blocks, so the result includes the zeros that pad the last one but not the
    // extra block of SoundStore::finish.
    void emit(Block block) override { samples.insert(samples.end(), block.begin(), block.end()); }
    std::vector<std::int16_t> samples;
  } sink;
  testing::Drawing drawing;
  ToneMatrix matrix;
  rows = layOutToneText(drawing.pc.graphics, lines, matrix);
  BlockBuffer buffer(sink);
  PeakTrace trace(drawing.pc.graphics);
  rt::WorkerPool workers;
  synthesizeTones(matrix, makeToneTables(), rows, buffer, trace, workers);
  return sink.samples;
}

// Each test runs in a temporary folder; that lets the tests name files without a path and check
// that nothing was written by finding the folder empty.
class PolitonProgram : public test_support::InTempFolder {};

TEST_F(PolitonProgram, TheTitleScreenAndItsAnimation) {
  const ProgramRun run = runPolitonWith("wait 3000\nkey Esc\n");
  struct Item {
    int x, y, colour;
    gfx::FontId font;
    int size;
    std::string text;
  };
  const Item items[] = {
      {320, 43, 11, gfx::FontId::Bold, 4, "POLITON por PX0AAA"},
      {312, 99, 10, gfx::FontId::Small, 7, restoreCredits()},
      {320, 130, 13, gfx::FontId::Triplex, 1, "Ver. 0.04  Experimental (23/04/2001)."},
      {110, 200, 14, gfx::FontId::Small, 6, "Espectro :"},
      {110, 320, 14, gfx::FontId::Small, 6, "Waterfall :"},
      {317, 240, 7, gfx::FontId::Small, 4, "1000Hz                                      2400Hz"},
      {320, 430, 15, gfx::FontId::Small, 5, "Digite:     <esc> para sair    <1> para gerar SOM diretamente"},
      {320, 450, 15, gfx::FontId::Small, 5, "<2> para gerar arquivo.WAV    <3> para gerar arquivo.MMV para o MMSSTV"},
  };
  for (const Item& item : items) {
    const gfx::JournalEntry* entry = drawn(run, item.text);
    ASSERT_NE(entry, nullptr) << item.text;
    EXPECT_EQ(std::tie(entry->x, entry->y, entry->colour, entry->style.font, entry->style.size),
              std::tie(item.x, item.y, item.colour, item.font, item.size))
        << item.text;
    EXPECT_EQ(entry->style.horizontal, gfx::HorizontalJustify::Centre);
    EXPECT_EQ(entry->style.vertical, gfx::VerticalJustify::Centre);
  }
  const std::string credits = restoreCredits();
  EXPECT_EQ(credits.size(), kCreditsChars);
  EXPECT_EQ(credits, "EQUIPE DO CASCATA");
}

TEST_F(PolitonProgram, TheAnimationScrollsTheDemonstrationDownTheWaterfall) {
  host::HeadlessSession session("wait 3000\nkey Esc\n", "politon");
  // Run on a session held here, because a ProgramRun carries no pixels.
  ASSERT_EQ(session.run(runPoliton), kLeftStatus);
  const gfx::Screen& screen = session.pc().screen;
  int waterfallLit = 0, spectrumPeaks = 0, outside = 0;
  for (int y = 0; y < gfx::Screen::kHeight; ++y)
    for (int x = 0; x < gfx::Screen::kWidth; ++x) {
      const int colour = screen.pixel(x, y);
      if (colour == 15 && x >= 170 && x <= 466 && y >= 251 && y <= 399) ++waterfallLit;
      if (colour == 12 && x >= 169 && x <= 466 && y >= 184 && y <= 229) ++spectrumPeaks;
      // Nothing of the captured lines is left where they were drawn, outside the box.
      if (colour == 15 && y >= 402 && y <= 419) ++outside;
    }
  EXPECT_GT(waterfallLit, 200);
  EXPECT_GT(spectrumPeaks, 40);
  // The strip counted ends at y 419, above the menu line centred on y 430, which is drawn in the
  // same colour 15.
  EXPECT_EQ(outside, 0);
}

TEST_F(PolitonProgram, AnyOtherKeyAtTheMenuSaysGoodbyeWithStatusOne) {
  // Keys with and without a printed character, and 4, the first digit past the three choices.
  for (const char* key : {"Esc", "Enter", "x", "F1", "4"}) {
    SCOPED_TRACE(key);
    host::HeadlessSession session(std::string("key ") + key + "\n", "politon");
    EXPECT_EQ(session.run(runPoliton), kLeftStatus);
    const gfx::Screen& screen = session.pc().screen;
    const std::vector<std::string> page = pageLines(screen);
    const int farewell = pageRowOf(screen, "  73 de PX0AAA !");
    ASSERT_GT(farewell, 0);
    EXPECT_EQ(screen.cell(farewell, 2).attribute, 0x0E);  // yellow
    const int note = pageRowOf(screen, "  Obs.: MMSSTV setup: FFT : Trail = Off, sens.= Medium1 e resp. = fast.");
    EXPECT_EQ(note + 2, farewell);
    EXPECT_EQ(screen.cell(note, 2).attribute, 0x0A);  // light green
    EXPECT_EQ(page[1].substr(0, 10), "  POLITON ");
    EXPECT_EQ(page[2], "  ou \"waterfall\", apenas para experiencias ou curiosidade tecnica!.");
    EXPECT_TRUE(pageHas(page, "  Autor : " + restoreCredits() + " - PX0AAA - 2001/2026"));
    // The coloured lines must leave the console at its grey on black, 07h, for whatever prints
    // next.
    EXPECT_EQ(session.pc().console.attribute(), 0x07);
    EXPECT_TRUE(std::filesystem::is_empty("."));
  }
}

TEST_F(PolitonProgram, EachMenuKeyGetsItsLineAndItsPrompts) {
  struct Case {
    char key;
    std::string choice;
    bool asksName;
  };
  const Case cases[] = {
      {'1', "  O programa vai gerar o som diretamente na placa de som.", false},
      {'2', "  O programa vai gerar um arquivo.wav (formato WAVE).", true},
      {'3', "  O programa vai gerar um arquivo.mmv que pode ser reproduzido com o MMSSTV.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // An empty answer to the first question asked ends the run.
    const ProgramRun run = runPolitonWith(std::string("key ") + c.key + "\npage prompt.txt\nkey Enter\n");
    EXPECT_EQ(run.status, kLeftStatus);
    EXPECT_TRUE(blank(run.page));
    const std::vector<std::string> prompt = pageFile("prompt.txt");
    const int choice = static_cast<int>(std::find(prompt.begin(), prompt.end(), c.choice) - prompt.begin());
    // A choice not found gives prompt.size(), which this stops before it is used as an index.
    ASSERT_LT(choice, static_cast<int>(prompt.size()));
    if (c.asksName) {
      EXPECT_EQ(prompt.at(choice + 3), "  Entre o nome do arquivo (8 car. max. e sem .extensao) :");
    } else {
      EXPECT_FALSE(pageHas(prompt, "  Entre o nome do arquivo (8 car. max. e sem .extensao) :"));
      EXPECT_EQ(prompt.at(choice + 2), "  Digite agora o texto a ser transformado em POLITON :");
      // The prompt one line below is 42 characters long, so the ten underscores begin right after
      // its colon, one for each character a line may have.
      EXPECT_EQ(prompt.at(choice + 4), std::string(42, ' ') + std::string(10, '_'));
      EXPECT_EQ(prompt.at(choice + 5), "  Digite a 1a linha (max. 10 caracteres) :");
    }
    // Removed so that the folder check sees what the program wrote, and so that the next case
    // cannot read this page.
    std::filesystem::remove("prompt.txt");
    EXPECT_TRUE(std::filesystem::is_empty("."));
  }
}

TEST_F(PolitonProgram, AnEmptyFirstLineEndsTheRunBeforeAnythingIsWritten) {
  // The name QUASE is accepted here, yet no file may exist: the folder must still be empty once
  // the empty first line ends the run.
  const ProgramRun run = runPolitonWith("key 2\ntype QUASE\nkey Enter\nkey Enter\n");
  EXPECT_EQ(run.status, kLeftStatus);
  EXPECT_TRUE(blank(run.page));
  EXPECT_FALSE(startsWithText(run, "Gerando "));
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(PolitonProgram, ANameOfBlanksIsNoNameAndEndsTheRun) {
  const ProgramRun run = runPolitonWith("key 2\ntype    \nkey Enter\n");
  EXPECT_EQ(run.status, kLeftStatus);
  EXPECT_TRUE(blank(run.page));
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

// A signal while the file is written ends the run at the next block with the signal's status;
// the old file stays as it was and one line says the new one was not written.
TEST_F(PolitonProgram, ASignalWhileTheFileIsWrittenStopsAtTheNextBlockAndKeepsTheOldFile) {
  // Without the handlers the default action of a signal such as SIGTERM would end the test process
  // itself.
  rt::installStopSignals();
  for (int signalNumber : test_support::orderlyStopSignals()) {
    SCOPED_TRACE(test_support::signalName(signalNumber));
    // The temporary stream closes at the end of this statement, so the old file is complete on
    // disk before the run.
    std::ofstream("CQDX.wav", std::ios::binary) << "the old sound";
    // -1 until the signal is raised, then the number of blocks written after it. A signal that was
    // not raised leaves -1 and fails the check for 0 as well.
    int blocksAfterTheSignal = -1;
    ::testing::internal::CaptureStderr();
    const ProgramRun run = runPolitonWith(answering('2', "CQDX", {"CQ", "", ""}), [&](host::HeadlessSession& session) {
      session.runtime().setFileStepHook([&, blocks = 0](rt::FileStep step, const std::string&) mutable {
        if (step != rt::FileStep::Written) return;
        // Counted before the raise, so the third block, during which the signal comes, does not
        // count itself.
        if (blocksAfterTheSignal >= 0) ++blocksAfterTheSignal;
        if (++blocks == 3) {
          std::raise(signalNumber);
          blocksAfterTheSignal = 0;
        }
      });
    });
    const std::string report = ::testing::internal::GetCapturedStderr();
    // A shell's way to report a signal: SIGTERM, 15, gives 143.
    EXPECT_EQ(run.status, 128 + signalNumber);
    EXPECT_EQ(blocksAfterTheSignal, 0);
    EXPECT_EQ(readFile("CQDX.wav"), "the old sound");
    EXPECT_EQ(namesHere(), std::set<std::string>{"CQDX.wav"});
    EXPECT_EQ(report, "politon: \"CQDX.wav\" was not written, the old file is left as it was\n");
    EXPECT_EQ(run.xmsFreeKbAfter, dev::DevicesConfig::kDefaultXmsKb) << "the extended memory is given back";
  }
}

// The amplitude of a column's tone in the full-level middle of a row.
double toneLevel(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count, int column) {
  // 88 columns from 1000 to 2400 Hz in 87 equal steps of about 16.1 Hz: column 1 gives 1000,
  // column 88 gives 1000 + 87 * 1400 / 87 = 2400.
  const double hz = 1000.0 + (column - 1) * 1400.0 / 87.0;
  return test_support::measureTone(std::span(samples).subspan(first, count), hz, 11025.0).amplitude();
}

TEST_F(PolitonProgram, TheSoundFilesHoldTheHeaderTheSoundAndItsPadding) {
  const TextLines lines = {"CQ CQ CQ D", "de PX0AAA", "73!"};
  std::int32_t rows = 0;
  const std::vector<std::int16_t> expected = expectedSound(lines, rows);
  ASSERT_EQ(rows, 55);
  // 55 rows of 4000 samples are 220000, so the announcement below reads 440000 bytes.
  const std::uint32_t samples = soundSamples(rows);
  struct Case {
    char key;
    soundfile::SoundFileKind kind;
    std::string name;
  };
  for (const Case& c : {Case{'2', soundfile::SoundFileKind::Wav, "CQDX.wav"}, Case{'3', soundfile::SoundFileKind::Mmv, "CQDX.mmv"}}) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = runPolitonWith(answering(c.key, "CQDX", lines));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.inTextMode);
    EXPECT_TRUE(blank(run.page));
    EXPECT_EQ(run.xmsFreeKbAfter, dev::DevicesConfig::kDefaultXmsKb);

    const gfx::JournalEntry* recording = drawn(run, "Gravando: " + c.name);
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(std::tie(recording->x, recording->y, recording->colour), std::make_tuple(340, 98, 10));
    const gfx::JournalEntry* size = drawn(run, "Gerando 440000 bytes.");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(std::tie(size->x, size->y, size->colour, size->style.size), std::make_tuple(340, 74, 14, 6));
    for (const char* label : {"Aguarde ! ...", " Forma", "de onda:", "espectrograma:"}) EXPECT_NE(drawn(run, label), nullptr);

    const std::string file = readFile(c.name);
    const std::vector<std::uint8_t> header = soundfile::soundFileHeader(c.kind, samples);
    ASSERT_GT(file.size(), header.size());
    EXPECT_EQ(file.substr(0, header.size()), std::string(header.begin(), header.end()));
    const std::vector<std::int16_t> sound = samplesOf(file, header.size());
    // Whole blocks: 220000 samples fill 53 and part of a 54th, so 221184 are written, the last
    // 1184 of them zero.
    EXPECT_EQ(sound.size() % kBlockSamples, 0u);
    EXPECT_GE(sound.size(), samples + 1);
    EXPECT_LE(sound.size(), samples + 4095);
    EXPECT_EQ(sound, expected);
    EXPECT_TRUE(std::all_of(sound.begin() + samples, sound.end(), [](std::int16_t s) { return s == 0; }));
  }

  // On the waterfall each row shows the row of the picture: loud where it is lit, quiet elsewhere.
  testing::Drawing drawing;
  ToneMatrix matrix;
  layOutToneText(drawing.pc.graphics, lines, matrix);
  // The file of the first case is still in the folder; its sound starts after 44 bytes of WAV
  // header.
  const std::vector<std::int16_t> sound = samplesOf(readFile("CQDX.wav"), 44);
  int litCells = 0;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= kToneColumns; ++c) {
      // An unfaded sine has amplitude 1000; 700 leaves room for the fade, and 30 for what
      // neighbouring tones spill into a dark column.
      const double level = toneLevel(sound, (r - 1) * kRowSamples, kRowSamples, c);
      if (matrix.lit(c, r)) {
        EXPECT_GT(level, 700) << "row " << r << " column " << c;
        ++litCells;
      } else {
        EXPECT_LT(level, 30) << "row " << r << " column " << c;
      }
    }
  // A blank matrix with a silent sound would pass the loop; this stops it.
  EXPECT_GT(litCells, 200);
}

TEST_F(PolitonProgram, TheNameIsCutToEightAndAnOldFileIsReplaced) {
  // 1 MiB, more than the 147500 bytes of the new file, so old bytes left at its end would show in
  // the size.
  std::ofstream("ABCDEFGH.wav", std::ios::binary) << std::string(1 << 20, 'x');
  const ProgramRun run = runPolitonWith(answering('2', "ABCDEFGHIJK", {"A", "", ""}));
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(drawn(run, "Gravando: ABCDEFGH.wav"), nullptr);
  const std::string file = readFile("ABCDEFGH.wav");
  // A, with two empty lines, takes 18 rows, 72000 samples: 17 full blocks and one padded, 44 + 2 *
  // 18 * 4096 = 147500.
  EXPECT_EQ(file.size(), 44u + 2u * (72000 / 4096 + 1) * 4096);
  // Offset 40 of a WAV header like this holds the size of the data, here 2 * 72000, without the
  // padding.
  EXPECT_EQ(word32At(file, 40), 144000u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

// A name typed with accents is written under the name a shell lists: ação.mmv, not the code
// page's bytes.
TEST_F(PolitonProgram, AnAccentedNameIsWrittenUnderItsUnicodeName) {
  const ProgramRun run = runPolitonWith(answering('3', "ação", {"A", "", ""}));
  EXPECT_EQ(run.status, 0);
  // The screen shows the code page's bytes, 87h for ç and C6h for ã. The o after C6 is no hex
  // digit, so the escape ends before it.
  EXPECT_NE(drawn(run, "Gravando: a\x87\xC6o.mmv"), nullptr);
  EXPECT_EQ(test_support::utf8NamesIn("."), std::set<std::string>{"ação.mmv"});
  EXPECT_EQ(std::filesystem::file_size(test_support::pathOfUtf8("ação.mmv")), 4u + 2u * (72000 / 4096 + 1) * 4096);
}

// A name DOS refused ends the run with the run-time's error, as the file's creation did there,
// before the lines are asked for; nothing is written.
TEST_F(PolitonProgram, ANameDosRefusedEndsTheRunWithPathNotFound) {
  // Device names in either case, characters DOS reserved, and the parent folder. The script still
  // holds a line to type, so a run that went on would get further than the error.
  for (const std::string name : {"con", "NUL", "com3", "a:b", "a?b", "a<b", "a>b", "a|b", "a\"b", ".."}) {
    ::testing::internal::CaptureStderr();
    const ProgramRun run = runPolitonWith(answering('2', name, {"A", "", ""}));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // The exit status is the number of the I/O error itself, so 3 here and in the message.
    EXPECT_EQ(run.status, 3) << name;
    EXPECT_TRUE(errors.starts_with("politon: I/O error 3 (path not found) on \"" + name + ".wav\"; DOS took no such name"))
        << errors;
    EXPECT_TRUE(std::none_of(run.page.begin(), run.page.end(),
                             [](const std::string& line) { return line.find("Digite agora") != std::string::npos; }))
        << name;
    EXPECT_TRUE(std::filesystem::is_empty(".")) << name;
  }
}

TEST_F(PolitonProgram, LinesAreCutToTenCharacters) {
  const ProgramRun run = runPolitonWith(answering('3', "LONGAS", {"ABCDEFGHIJKL", "MNOPQRSTUVWX", "abcdefghijkl"}));
  EXPECT_EQ(run.status, 0);
  // Thirty characters fill the largest sound: 63 rows, 252000 samples, 504000 bytes.
  EXPECT_NE(drawn(run, "Gerando 504000 bytes."), nullptr);
  std::string drawnCharacters;
  // Letters of the picture are drawn one at a time, size 6 and justified to the bottom; taking
  // just those in journal order gives the text that was kept, ten characters a line.
  for (const gfx::JournalEntry& e : run.journal)
    if (e.style.size == 6 && e.style.vertical == gfx::VerticalJustify::Bottom && e.text.size() == 1) drawnCharacters += e.text;
  EXPECT_EQ(drawnCharacters, "ABCDEFGHIJMNOPQRSTUVabcdefghij");
  EXPECT_EQ(readFile("LONGAS.mmv").size(), 4u + 2u * (252000 / 4096 + 1) * 4096);
}

TEST_F(PolitonProgram, KeyOnePlaysTheSoundAndWritesNoFile) {
  const TextLines lines = {"TESTE", "", "73"};
  std::int32_t rows = 0;
  const std::vector<std::int16_t> expected = expectedSound(lines, rows);
  // Outside the test's own folder, so that the recording does not spoil the check that the program
  // wrote nothing there.
  const std::string played = (std::filesystem::path(::testing::TempDir()) / "politon_played.wav").string();
  std::filesystem::remove(played);
  const ProgramRun run = runPolitonWith(answering('1', "", lines, "page prompts.txt\n"), [&](host::HeadlessSession& session) {
    std::string reason;
    std::unique_ptr<host::WavAudio> audio = host::WavAudio::open("", played, reason);
    ASSERT_NE(audio, nullptr) << reason;
    session.attachAudio(std::move(audio));
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(startsWithText(run, "Gravando: "));
  EXPECT_NE(drawn(run, "Gerando " + std::to_string(soundBytes(rows)) + " bytes."), nullptr);
  EXPECT_FALSE(pageHas(pageFile("prompts.txt"), "  Entre o nome do arquivo (8 car. max. e sem .extensao) :"));
  std::filesystem::remove("prompts.txt");
  EXPECT_TRUE(std::filesystem::is_empty("."));
  EXPECT_EQ(run.xmsFreeKbAfter, dev::DevicesConfig::kDefaultXmsKb);

  const std::string bytes = readFile(played);
  ASSERT_GT(bytes.size(), 44u);
  // Offset 24 of a WAV header is the sample rate, offset 44 the first sample.
  EXPECT_EQ(word32At(bytes, 24), 11025u);
  const std::vector<std::int16_t> sound = samplesOf(bytes, 44);
  const auto samples = static_cast<std::size_t>(soundSamples(rows));
  ASSERT_GE(sound.size(), samples);
  EXPECT_TRUE(std::equal(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(samples), expected.begin()));
  EXPECT_TRUE(std::all_of(sound.begin() + static_cast<std::ptrdiff_t>(samples), sound.end(), [](std::int16_t s) { return s == 0; }));
  std::filesystem::remove(played);
}

// Stops the run with SIGTERM once the playback's notice is on the page and its sound runs.
class StopDuringPlayback final : public testing::HostInFront {
 public:
  StopDuringPlayback(host::HeadlessSession& session) : HostInFront(session.runtime().host()), session_(session) {}
  void service(rt::WaitKind why) override {
    HostInFront::service(why);
    // service is called again and again, so raised_ keeps it to one signal; the notice on the page
    // marks that playback has begun.
    if (raised_ || pageRowOf(session_.pc().screen, "   Aguarde o final ...   ou aperte uma tecla para abortar.") < 0) return;
    std::raise(SIGTERM);
    raised_ = true;
  }

 private:
  host::HeadlessSession& session_;
  bool raised_ = false;
};

TEST_F(PolitonProgram, ASignalDuringPlaybackGivesTheBlockBack) {
  rt::installStopSignals();
  // Declared outside the lambda, since the session keeps using this host until runPolitonWith
  // returns.
  std::unique_ptr<StopDuringPlayback> host;
  const ProgramRun run = runPolitonWith(answering('1', "", {"CQ CQ", "", ""}), [&](host::HeadlessSession& session) {
    // Built before setHost, because it has to pass calls on to the host that is in place now.
    host = std::make_unique<StopDuringPlayback>(session);
    session.runtime().setHost(host.get());
  });
  EXPECT_EQ(run.status, 128 + SIGTERM);
  EXPECT_EQ(run.xmsFreeKbAfter, dev::DevicesConfig::kDefaultXmsKb);
}

TEST_F(PolitonProgram, ShortExtendedMemoryEndsWithStatusTwoAndNoFile) {
  // The lines need 63 blocks of 8 KB, 504 KB, against 100 KB here; the message counts the sound
  // itself, 504000 bytes, and 100 * 1024 = 102400 free.
  const ProgramRun run =
      runPolitonWith(answering('2', "FALTA", {"ABCDEFGHIJ", "ABCDEFGHIJ", "ABCDEFGHIJ"}), {}, {.xmsKb = 100});
  EXPECT_EQ(run.status, kXmsShortStatus);
  EXPECT_TRUE(run.inTextMode);
  const auto error = std::find(run.page.begin(), run.page.end(), " ERRO: memoria XMS insuficiente!");
  ASSERT_NE(error, run.page.end());
  ASSERT_LT(error + 2, run.page.end());
  EXPECT_EQ(*(error + 1), "       Bytes necessarios: 504000");
  EXPECT_EQ(*(error + 2), "       Bytes livres:      102400");
  // The shortage is found before the output file is announced or created.
  EXPECT_FALSE(startsWithText(run, "Gravando: "));
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(PolitonProgram, NoSoundCardGetsItsLineItsStatusAndTheBlockBack) {
  const ProgramRun run = runPolitonWith(answering('1', "", {"SEM PLACA", "", ""}), {}, {.soundCard = std::nullopt});
  EXPECT_EQ(run.status, kNoSoundCardStatus);
  EXPECT_TRUE(pageHas(run.page, "   ERRO: placa de som nao encontrada (SB16 em 220h, IRQ 5, DMA 5)!"));
  EXPECT_EQ(run.xmsFreeKbAfter, dev::DevicesConfig::kDefaultXmsKb);
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(PolitonProgram, WithoutASoundDeviceKeyOneSaysSoAndPlaysNothing) {
  testing::KeptAudio audio;
  ::testing::internal::CaptureStderr();
  const ProgramRun run = runPolitonWith(answering('1', "", {"SEM SOM", "", ""}), [&](host::HeadlessSession& session) {
    session.pc().devices.attachAudio(&audio);
    // The card stays configured and an output is attached; the missing device alone must stop the
    // playback, with the status of a missing card but a line of its own.
    session.pc().devices.setSoundDeviceMissing(true);
  });
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.status, kNoSoundCardStatus);
  EXPECT_TRUE(pageHas(run.page, "   ERRO: nenhum dispositivo de som; nada foi tocado!"));
  EXPECT_FALSE(pageHas(run.page, "   Gerando o som via placa de som compativel SB, 16 bits DMA ..."));
  EXPECT_EQ(report, "politon: no sound device: nothing was played\n");
  EXPECT_TRUE(audio.played.empty());
  EXPECT_EQ(run.xmsFreeKbAfter, dev::DevicesConfig::kDefaultXmsKb);
}

// A display that cannot be opened.
class NoScreen final : public testing::HostInFront {
 public:
  using HostInFront::HostInFront;
  // Replaces the forwarding of HostInFront without calling it, so the session's own display is not
  // tried.
  bool openDisplay(std::string& reason) override {
    reason = "no screen in this test";
    return false;
  }
};

TEST_F(PolitonProgram, NoGraphicsScreenEndsWithStatus254) {
  std::unique_ptr<NoScreen> host;
  const ProgramRun run = runPolitonWith("key 2\n", [&](host::HeadlessSession& session) {
    host = std::make_unique<NoScreen>(session.runtime().host());
    session.runtime().setHost(host.get());
  });
  EXPECT_EQ(run.status, kGraphicsErrorStatus);
  // The page shows the graphics error in its own wording, not the reason the host gave.
  EXPECT_EQ(run.page[0], "Graphics error: Graphics hardware not detected");
  EXPECT_TRUE(run.journal.empty());
}

}  // namespace
}  // namespace cascata::politon
