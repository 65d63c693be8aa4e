/*
 * Plays whole converter sessions from scripted keys on a headless host, then judges them by what
 * they leave behind: exit status, error output, texts drawn, last screen and files on disk. A
 * script is put together from the help-page keys, the two values, a picture name and the format
 * choice, in the order the screens ask for them; a missing or extra key shifts what the later ones
 * answer. Pictures are written under relative names before the run, and several tests count the
 * entries of the current folder, so each test relies on starting in an empty one.
 */
#include "fotosom/converter.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>

#include "bmp_fixture.hpp"
#include "platform/host/headless/headless_session.hpp"
#include "tests/support/host_features.hpp"
#include "tests/support/stop_signals.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/utf8_names.hpp"

namespace cascata::fotosom {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Past both help pages.
constexpr const char* kHelpPages = "key Enter\nkey Enter\n";

// Answers the two number prompts, width first. The values are strings so that a test can type what
// a number would lose, such as the leading zero of "0800", which the screen repeats.
std::string values(const std::string& widthHz, const std::string& durationMs) {
  return "type " + widthHz + "\nkey Enter\ntype " + durationMs + "\nkey Enter\n";
}

// The name goes in without its extension, which the program adds: "FOTO1" opens FOTO1.bmp and
// writes FOTO1.wav or FOTO1.mmv.
std::string name(const std::string& picture) { return "type " + picture + "\nkey Enter\n"; }

// A copy of what a run left, usable after its session is gone. The defaults of status and
// modeAfter are values that a good ending does not give, so a field left unset fails the checks.
struct RunResult {
  int status = -1;
  std::vector<gfx::JournalEntry> journal;
  std::string errors;
  gfx::DisplayMode modeAfter = gfx::DisplayMode::Graphics;
  std::vector<std::uint8_t> pixels;  // the last graphics screen

  // Compares whole texts, so the leading blank of a prompt is part of the match, and a prompt's
  // count tells how often it was asked.
  int count(const std::string& text) const {
    return static_cast<int>(
        std::count_if(journal.begin(), journal.end(), [&](const auto& e) { return e.text == text; }));
  }
  // The first match, or null. The pointer leads into journal, so it is good only as long as this
  // result is.
  const gfx::JournalEntry* find(const std::string& text) const {
    auto at = std::find_if(journal.begin(), journal.end(), [&](const auto& e) { return e.text == text; });
    return at == journal.end() ? nullptr : &*at;
  }
  // Text, place and colour must meet in one and the same entry; the right text elsewhere on the
  // screen does not count.
  bool shows(const std::string& text, int x, int y, int colour) const {
    return std::any_of(journal.begin(), journal.end(),
                       [&](const auto& e) { return e.text == text && e.x == x && e.y == y && e.colour == colour; });
  }
};

// prepare may set a file-step hook before the run.
RunResult runFotosom(const std::string& script, const std::function<void(rt::Runtime&)>& prepare = {}) {
  host::HeadlessSession session(script, "fotosom");
  // The hook has to be in place before run starts, since the converter does its file work inside
  // that call.
  if (prepare) prepare(session.runtime());
  RunResult run;
  ::testing::internal::CaptureStderr();
  run.status = session.run([](Pc& pc) { runConverter(pc); });
  // Ends the capture begun just above. The two calls must stay paired, or the next run could not
  // start its own capture.
  run.errors = ::testing::internal::GetCapturedStderr();
  // The journal, mode and pixels belong to the session, which is destroyed on return, hence the
  // copies.
  run.journal = session.pc().graphics.journal();
  run.modeAfter = session.pc().screen.mode();
  run.pixels = session.pc().screen.pixels();
  return run;
}

// A file that cannot be opened gives an empty vector, so the size checks of the callers also catch
// a sound that was never written.
std::vector<std::uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stripes of light and dark, so that every row sounds.
Rgb stripes(int x, int y) { return (x / 10 + y / 5) % 2 ? Rgb{250, 200, 60} : Rgb{30, 30, 90}; }

class ConverterTest : public ::testing::Test {
 protected:
  test_support::TempFolder folder;
};

// The longest path through the program. The band edges follow from the width typed: 1500 - 800 / 2
// = 1100 Hz and 1500 + 800 / 2 = 1900 Hz.
TEST_F(ConverterTest, AWholeRunWritesTheWavFileAndSaysSo) {
  writeBmp("FOTO1.bmp", 100, 30, stripes);
  const RunResult run =
      runFotosom(std::string(kHelpPages) + values("0800", "200") + name("FOTO1") + "key w\nkey Enter\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.shows("OK: FOTO1.bmp tem formato BMP 24 bits,", 275, 265, 14));
  EXPECT_TRUE(run.shows("largura 100  e altura  30  (pixel)", 275, 285, 14));
  EXPECT_TRUE(run.shows("largura espectral = 0800 Hz", 275, 325, 14));
  EXPECT_TRUE(run.shows("duracao total =   7 segundos", 275, 345, 14));
  EXPECT_TRUE(run.shows("Calculando o sinal de audio ...", 275, 365, 15));
  EXPECT_TRUE(run.shows("Ajustando o nivel e gravando ...", 275, 385, 15));
  EXPECT_TRUE(run.shows("1100 Hz", 50, 190, 14));
  EXPECT_TRUE(run.shows("1900 Hz", 170, 190, 14));
  EXPECT_TRUE(run.shows("OK ! : FOTO1.wav gravado.", 275, 405, 14));
  EXPECT_TRUE(run.shows("Aperte uma tecla para sair.", 275, 425, 14));
  EXPECT_EQ(run.modeAfter, gfx::DisplayMode::Text);
  int titleDots = 0, titleDotsShown = 0;
  // Draws the title a second time into a callback instead of a screen, which yields the exact dots
  // it consists of; each must still have colour 15 in the final pixels. Comparing the two counts
  // shows a title cut by a later clear, which the journal alone would not.
  gfx::drawText({.font = gfx::FontId::Small, .size = 4}, 310, 35, "Forma de onda do sinal de audio de 16 bits",
                [&](int x, int y) {
                  ++titleDots;
                  titleDotsShown += run.pixels[y * gfx::Screen::kWidth + x] == 15;
                });
  EXPECT_EQ(titleDotsShown, titleDots) << "the waveform title reads whole on the final screen";

  const auto wav = readAll("FOTO1.wav");
  // 30 rows make 31 segments, each of 11 samples per millisecond for 200 ms: 68200 samples of two
  // bytes after a 44-byte header.
  const std::size_t samples = 31 * 11 * 200;
  // Stops the test on a wrong size, because the loop below reads bytes in pairs and an odd length
  // would take it past the end.
  ASSERT_EQ(wav.size(), 44 + 2 * samples);
  int largest = -32768;
  // Low byte first. The cast to 16 bits brings the sign back: bytes 00 FF join to 65280, which
  // becomes -256.
  for (std::size_t i = 44; i < wav.size(); i += 2)
    largest = std::max(largest, static_cast<int>(static_cast<std::int16_t>(wav[i] | wav[i + 1] << 8)));
  // The level is adjusted so that the highest positive sample lands on exactly 32000, whatever the
  // picture.
  EXPECT_EQ(largest, 32000);
}

// A signal (Ctrl+C, kill) while the sound is written leaves no cut file whose header claims the
// whole length: the old file stays as it was, and one line says the new one was not written.
TEST_F(ConverterTest, ASignalWhileTheFileIsWrittenLeavesTheOldFileAndSaysSo) {
  // Without handlers in place, the signals raised below would end the test program itself.
  rt::installStopSignals();
  writeBmp("FOTO1.bmp", 100, 30, stripes);
  for (int signalNumber : test_support::orderlyStopSignals()) {
    SCOPED_TRACE(test_support::signalName(signalNumber));
    // Written afresh for each signal, so that one round's damage cannot decide the next round's
    // result.
    std::ofstream("FOTO1.wav", std::ios::binary) << "the old sound";
    const RunResult run = runFotosom(std::string(kHelpPages) + values("0800", "200") + name("FOTO1") +
                                         "key w\nkey Enter\n",
                                     [signalNumber](rt::Runtime& runtime) {
                                       // The count lives in the lambda's own capture, hence
                                       // mutable, and starts at 0 for each run. Raising at the
                                       // second Written step puts the signal in the middle of the
                                       // file work, after something has been written.
                                       runtime.setFileStepHook([signalNumber, count = 0](rt::FileStep step,
                                                                                         const std::string&) mutable {
                                         if (step == rt::FileStep::Written && ++count == 2) std::raise(signalNumber);
                                       });
                                     });
    // The shell's convention for a program ended by a signal: an interrupt, number 2, gives 130.
    EXPECT_EQ(run.status, 128 + signalNumber);
    EXPECT_EQ(run.errors, "fotosom: \"FOTO1.wav\" was not written, the old file is left as it was\n");
    EXPECT_EQ(readAll("FOTO1.wav"),
              std::vector<std::uint8_t>({'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 's', 'o', 'u', 'n', 'd'}));
    // The two entries are the picture and the old sound.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2) << "no temporary file is left";
    EXPECT_EQ(run.modeAfter, gfx::DisplayMode::Text);
  }
}

// The picture's 20 rows make 21 segments of 11 x 50 samples, 11550 in all, after a header of 4
// bytes instead of the WAV's 44.
TEST_F(ConverterTest, UpperAndLowerCaseMWriteAnMmvFile) {
  writeBmp("foto2.bmp", 80, 20, stripes);
  for (const char* key : {"m", "M"}) {
    const RunResult run =
        runFotosom(std::string(kHelpPages) + values("500", "50") + name("foto2") + "key " + key + "\nkey Enter\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.shows("OK ! : foto2.mmv gravado.", 275, 405, 14));
    EXPECT_TRUE(run.find("1250 Hz") && run.find("1750 Hz"));
    const auto mmv = readAll("foto2.mmv");
    ASSERT_EQ(mmv.size(), 4 + 2 * 11550u);
    EXPECT_EQ(mmv[0], 0x55);
    EXPECT_EQ(mmv[1], 0xAA);
    // Removed so that the second key cannot pass on the file left by the first.
    fs::remove("foto2.mmv");
  }
}

// Some pictures break two rules at once and so fix which message wins: big.bmp is too wide and too
// low and gets the one about 160, small.bmp is too narrow and too low and gets the one about
// height. A top-down file stores its height as -30, which is below 20, so it is refused as too
// low.
TEST_F(ConverterTest, EveryRefusalHasItsMessageAndTheNameIsAskedAgain) {
  writeBmp("narrow.bmp", 79, 20, stripes);
  writeBmp("low.bmp", 80, 19, stripes);
  writeBmp("big.bmp", 161, 10, stripes);
  writeBmp("small.bmp", 79, 19, stripes);
  writeBmp("eight.bmp", 100, 30, stripes, {.bitsPerPixel = 8});
  writeBmp("notbm.bmp", 100, 30, stripes, {.badSignature = true});
  writeBmp("topdown.bmp", 100, 30, stripes, {.topDown = true});
  // Only a regular file is a picture: a FIFO would hold the open for ever.
#ifdef CASCATA_TEST_UNIX_FILES
  ASSERT_EQ(::mkfifo("pipe.bmp", 0600), 0);
#endif
  // Each line is expected at x 270; only its height, text and colour differ. Colour 14 goes with a
  // picture that does not exist, 12 with one that was opened and refused.
  struct Case {
    const char* picture;
    std::vector<std::pair<int, std::string>> lines;  // y, text
    int colour;
  };
  // Expected on screen in full, which holds as long as the path is no longer than the panel's 42
  // characters.
  const std::string here = fs::current_path().string();
  const Case cases[] = {
      {"missing",
       {{50, "O arquivo  missing.bmp  NAO EXISTE !"}, {70, "O arquivo precisa estar no diretorio :"}, {90, here}},
       14},
#ifdef CASCATA_TEST_UNIX_FILES
      {"pipe", {{50, "O arquivo  pipe.bmp  NAO EXISTE !"}}, 14},
#endif
      {"narrow", {{40, "O arquivo narrow.bmp esta"}, {60, "com largura menor que 80 !"}}, 12},
      {"low", {{40, "O arquivo low.bmp esta"}, {60, "com altura menor que 20 !"}}, 12},
      {"big", {{40, "O arquivo big.bmp esta"}, {60, "com largura ou altura maior que 160 !"}}, 12},
      {"small", {{40, "O arquivo small.bmp esta"}, {60, "com altura menor que 20 !"}}, 12},
      {"eight", {{40, "O arquivo eight.bmp"}, {60, "nao esta no formato BMP de 24 bits !"}}, 12},
      {"notbm", {{40, "O arquivo notbm.bmp"}, {60, "nao esta no formato BMP de 24 bits !"}}, 12},
      {"topdown", {{40, "O arquivo topdown.bmp esta"}, {60, "com altura menor que 20 !"}}, 12},
  };
  std::string script = std::string(kHelpPages) + values("1000", "100");
  // One run takes the whole list: a refusal leads back to the name prompt with the two values
  // kept, so they are typed only once.
  for (const Case& c : cases) script += name(c.picture);
  const RunResult run = runFotosom(script + "key Esc\n");
  EXPECT_EQ(run.status, 0);
  for (const Case& c : cases)
    for (const auto& [y, text] : c.lines) EXPECT_TRUE(run.shows(text, 270, y, c.colour)) << text;
  // Asked once for each picture and once more after the last; every picture but the missing one is a file here.
  const auto pictures = static_cast<std::ptrdiff_t>(std::size(cases));
  // With the FIFO there are 9 cases, hence 10 prompts and 8 entries in the folder; without it, 9
  // prompts and 7 entries.
  EXPECT_EQ(run.count(" Digite o nome do arquivo de imagem,"), pictures + 1);
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), pictures - 1) << "no file written";
}

// A name typed with accents is the host's own: a picture saved as joão.bmp by any program of
// the system is found typed in capitals, and the sound is listed by a shell as JOÃO.wav.
TEST_F(ConverterTest, AnAccentedNameFindsThePictureAndWritesTheSoundUnderItsUnicodeName) {
  // The file is in small letters and the name is typed in capitals, so finding it takes a
  // comparison that ignores case for the accented letter too.
  writeBmp(test_support::pathOfUtf8("joão.bmp"), 100, 30, stripes);
  const RunResult run =
      runFotosom(std::string(kHelpPages) + values("1000", "100") + name("JOÃO") + "key w\nkey Enter\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // Screen texts hold the accented letter as the single byte C7, while the script and the file
  // names here are UTF-8.
  EXPECT_TRUE(run.shows("OK: JO\xC7O.bmp tem formato BMP 24 bits,", 275, 265, 14));
  EXPECT_TRUE(run.shows("OK ! : JO\xC7O.wav gravado.", 275, 405, 14));
  // The picture keeps its own spelling and the sound takes the one typed.
  EXPECT_EQ(test_support::utf8NamesIn("."), (std::set<std::string>{"JOÃO.wav", "joão.bmp"}));
  EXPECT_EQ(readAll(test_support::pathOfUtf8("JOÃO.wav")).size(), 44 + 2 * 31 * 11 * 100u);
}

// What DOS refused is no picture, even where the host holds a file of that name: the name is
// reported missing and asked again.
TEST_F(ConverterTest, ANameDosRefusedIsAPictureThatDoesNotExist) {
  // Two device names in mixed case, three names with characters DOS does not allow, and the parent
  // folder.
  const char* const refused[] = {"con", "Lpt1", "a:b", "a*b", "a|b", ".."};
  std::string script = std::string(kHelpPages) + values("1000", "100");
  for (const char* picture : refused) {
#ifdef CASCATA_TEST_UNIX_FILES
    // With a file of that very name present, the refusal can only come from the name itself.
    // Elsewhere the host may not be able to create such files, so there they are simply absent.
    writeBmp(std::string(picture) + ".bmp", 100, 30, stripes);
#endif
    script += name(picture);
  }
  // Counted rather than written as a number, because the files above exist on some hosts only.
  const auto before = std::distance(fs::directory_iterator("."), fs::directory_iterator());
  const RunResult run = runFotosom(script + "key Esc\n");
  EXPECT_EQ(run.status, 0);
  for (const char* picture : refused)
    EXPECT_TRUE(run.shows("O arquivo  " + std::string(picture) + ".bmp  NAO EXISTE !", 270, 50, 14)) << picture;
  EXPECT_EQ(run.count(" Digite o nome do arquivo de imagem,"), static_cast<int>(std::size(refused)) + 1);
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), before) << "nothing written";
}

TEST_F(ConverterTest, ALongFolderIsCutToThePanelKeepingItsEnd) {
  // These three names and their separators make 48 characters, so the path is longer than the 39
  // kept below wherever the temporary folder lies.
  const fs::path deep = folder.path() / "estacao-px0aaa" / "imagens-de-teste" / "para-o-waterfall";
  fs::create_directories(deep);
  fs::current_path(deep);
  const RunResult run = runFotosom(std::string(kHelpPages) + values("1000", "100") + name("nada") + "key Esc\n");
  // Three dots and the last 39 characters make 42; at 8 pixels each they take 336, from 270 to
  // 606.
  const std::string shown = "..." + deep.string().substr(deep.string().size() - 39);
  ASSERT_TRUE(run.shows(shown, 270, 90, 14)) << "42 characters of 8 pixels fit the panel from 270 to 608";
}

TEST_F(ConverterTest, OutOfRangeAndNonNumericEntriesAreAskedAgain) {
  std::string script = kHelpPages;
  // The first five entries answer the width prompt and the last five the duration prompt. In both
  // halves only the fifth is valid, 2400 and 400, so each prompt appears five times. An empty
  // entry is a bare Enter.
  for (const char* entry : {"499", "2401", "", "5x0", "2400", "49", "401", "", "-50", "400"})
    script += (*entry ? "type " + std::string(entry) + "\n" : std::string()) + "key Enter\n";
  const RunResult run = runFotosom(script + "key Esc\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.count(" Digite o valor da largura espectral"), 5);
  EXPECT_EQ(run.count(" Digite o valor da duracao de cada"), 5);
  EXPECT_EQ(run.count(" Digite o nome do arquivo de imagem,"), 1);
}

// A prompt counted once means its value was taken at the first try, and the name prompt shows that
// both were.
TEST_F(ConverterTest, TheRangeEdgesAreAccepted) {
  for (const auto& [widthHz, durationMs] : {std::pair{"500", "50"}, std::pair{"2400", "400"}}) {
    const RunResult run = runFotosom(std::string(kHelpPages) + values(widthHz, durationMs) + "key Esc\n");
    EXPECT_EQ(run.count(" Digite o valor da largura espectral"), 1) << widthHz;
    EXPECT_EQ(run.count(" Digite o valor da duracao de cada"), 1) << durationMs;
    EXPECT_EQ(run.count(" Digite o nome do arquivo de imagem,"), 1);
  }
}

TEST_F(ConverterTest, ANinthCharacterAndBlanksAreIgnoredAndBackspaceCorrects) {
  // The blank is dropped, so "ab cdefghij" fills the eight places with abcdefgh and loses i and j.
  // In the second name two Backspaces leave x, and q makes it xq.
  const RunResult run =
      runFotosom(std::string(kHelpPages) + values("1000", "100") +
                 "type ab cdefghij\nkey Enter\ntype xyz\nkey Backspace\nkey Backspace\ntype q\nkey Enter\n"
                 "key Esc\n");
  EXPECT_TRUE(run.find("O arquivo  abcdefgh.bmp  NAO EXISTE !"));
  EXPECT_TRUE(run.find("O arquivo  xq.bmp  NAO EXISTE !"));
  // The typed characters are drawn one by one in the field, 9 pixels apart.
  const gfx::JournalEntry* h = nullptr;
  // Keeps the last match. As the eighth character, h stands at index 7, so x is 290 + 63 + 1 =
  // 354.
  for (const auto& e : run.journal)
    if (e.text == "h") h = &e;
  ASSERT_TRUE(h);
  EXPECT_EQ(h->x, 290 + 7 * 9 + 1);
  EXPECT_EQ(h->y, 340 - 3);
  EXPECT_EQ(h->colour, 15);
  EXPECT_EQ(h->style.font, gfx::FontId::Small);
  EXPECT_EQ(h->style.size, 6);
  EXPECT_EQ(run.count("i"), 0);
  EXPECT_EQ(run.count("j"), 0);
}

TEST_F(ConverterTest, ExtendedKeysAreTakenWholeAndMeanNothing) {
  // Right arrow is 0 then 77, the code of "M": it must not choose the MMV file.
  writeBmp("abc.bmp", 80, 20, stripes);
  // The Up arrow falls inside the name: its second code, 72, is that of "H" and would spoil abc if
  // it were read as a key of its own. After Right, Esc must still find the choice open and lead
  // back to the help pages, which is why their text is counted twice.
  const RunResult run =
      runFotosom(std::string(kHelpPages) + values("1000", "100") +
                 "type ab\nkey Up\ntype c\nkey Enter\nkey Right\nkey Esc\n" + kHelpPages + "key Esc\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.find("OK: abc.bmp tem formato BMP 24 bits,"));
  EXPECT_EQ(run.count("Permite transformar uma imagem BMP 24 bits (colorida"), 2);
  EXPECT_FALSE(fs::exists("abc.mmv"));
}

TEST_F(ConverterTest, EscAtEachPromptEndsTheRunWithNothingWritten) {
  writeBmp("foto.bmp", 80, 20, stripes);
  // Leaves from a half-typed width, an empty duration and a half-typed name. The picture exists,
  // so nothing but Esc keeps the sound from being written.
  for (const std::string& script :
       {std::string(kHelpPages) + "type 12\nkey Esc\n", std::string(kHelpPages) + "type 1000\nkey Enter\nkey Esc\n",
        std::string(kHelpPages) + values("1000", "100") + "type foto\nkey Esc\n"}) {
    const RunResult run = runFotosom(script);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.modeAfter, gfx::DisplayMode::Text);
    EXPECT_FALSE(fs::exists("foto.wav") || fs::exists("foto.mmv"));
  }
}

TEST_F(ConverterTest, EscAtTheChoiceShowsBothHelpPagesAndAsksAllThreeAgain) {
  writeBmp("foto.bmp", 80, 20, stripes);
  writeBmp("other.bmp", 90, 24, stripes);
  // The x is neither choice and must be passed over without asking again; Esc then restarts from
  // the help pages, and the second round uses other values and another picture so that nothing
  // left from the first can satisfy the checks.
  const RunResult run = runFotosom(std::string(kHelpPages) + values("1000", "100") + name("foto") + "key x\nkey Esc\n" +
                                   kHelpPages + values("2000", "60") + name("other") + "key W\nkey Enter\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.count("Permite transformar uma imagem BMP 24 bits (colorida"), 2);
  EXPECT_EQ(run.count("No lugar do arquivo .MMV, pode gerar um arquivo .WAV"), 2);
  EXPECT_EQ(run.count(" Digite o valor da largura espectral"), 2);
  EXPECT_EQ(run.count(" Digite \"M\" para gerar arquivo .mmv, "), 2);
  EXPECT_TRUE(run.find("largura espectral = 2000 Hz"));
  EXPECT_FALSE(fs::exists("foto.wav") || fs::exists("foto.mmv"));
  // 24 rows make 25 segments of 11 x 60 samples: 16500 samples, 33044 bytes with the header.
  EXPECT_EQ(fs::file_size("other.wav"), 44 + 2u * 25 * 11 * 60);
}

TEST_F(ConverterTest, AnAllBlackPictureIsRefusedAndTheNameAskedAgain) {
  writeBmp("black.bmp", 80, 20, [](int, int) { return Rgb{10, 10, 10}; });  // greys too dark to sound
  const RunResult run =
      runFotosom(std::string(kHelpPages) + values("1000", "100") + name("black") + "key w\nkey Enter\nkey Esc\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.shows("O arquivo black.bmp esta", 270, 40, 12));
  EXPECT_TRUE(run.shows("todo preto: nao ha sinal de audio !", 270, 60, 12));
  EXPECT_EQ(run.count(" Digite o nome do arquivo de imagem,"), 2);
  // Only the name is asked again; the width and duration already typed stay in force.
  EXPECT_EQ(run.count(" Digite o valor da largura espectral"), 1);
  EXPECT_FALSE(fs::exists("black.wav"));
}

TEST_F(ConverterTest, ATruncatedPictureEndsTheRunWithTheReadErrorAndTheTextScreen) {
  // The whole file would be 54 + 20 x 240 = 4854 bytes. Cutting 500 leaves the header intact and
  // takes the last two rows and part of a third, so the size checks pass and the pixel data runs
  // out.
  writeBmp("cut.bmp", 80, 20, stripes, {.cutBytes = 500});
  const RunResult run = runFotosom(std::string(kHelpPages) + values("1000", "100") + name("cut") + "key w\n");
  EXPECT_EQ(run.status, 100);
  EXPECT_NE(run.errors.find("cut.bmp"), std::string::npos) << run.errors;
  EXPECT_EQ(run.modeAfter, gfx::DisplayMode::Text);
  EXPECT_FALSE(fs::exists("cut.wav"));
}

TEST_F(ConverterTest, ASoundFileThatCannotBeCreatedEndsTheRunWithItsError) {
  writeBmp("foto.bmp", 80, 20, stripes);
  // A folder under the sound's name keeps the file from being created, whatever rights the user
  // running the test has. The status is DOS's 5, access denied.
  fs::create_directory("foto.wav");
  const RunResult run = runFotosom(std::string(kHelpPages) + values("1000", "100") + name("foto") + "key w\n");
  EXPECT_EQ(run.status, 5);
  EXPECT_NE(run.errors.find("foto.wav"), std::string::npos) << run.errors;
  EXPECT_EQ(run.modeAfter, gfx::DisplayMode::Text);
}

TEST_F(ConverterTest, AScriptThatEndsAtAPromptEndsTheRunWithStatus99) {
  // The keys run out in the middle of a number; the run must end by itself instead of waiting for
  // more.
  const RunResult run = runFotosom(std::string(kHelpPages) + "type 10");
  EXPECT_EQ(run.status, 99);
}

// A display that cannot be opened.
class NoScreen final : public rt::HostLink {
 public:
  void service(rt::WaitKind) override {}
  bool openDisplay(std::string& reason) override {
    reason = "none here";
    return false;
  }
  void showFatalMessage(const std::string&) override {}
};

TEST_F(ConverterTest, AScreenThatCannotBeOpenedEndsWithTheGraphicsErrorLine) {
  // Put together by hand instead of through runFotosom, so that the host can be one that refuses
  // to open a display.
  rt::Runtime runtime("fotosom", std::make_unique<rt::VirtualClock>());
  NoScreen noScreen;
  runtime.setHost(&noScreen);
  Pc pc(runtime);
  ::testing::internal::CaptureStderr();
  const int status = runtime.run([&] { runConverter(pc); });
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 254);
  std::string firstLine;
  // The message is read from the text screen's cells, since no graphics screen ever opened. The
  // row is compared from its start only, because it is filled up to the full width.
  for (int c = 0; c < gfx::Screen::kTextColumns; ++c) firstLine += static_cast<char>(pc.screen.cell(0, c).character);
  EXPECT_EQ(firstLine.rfind("Graphics error: Graphics hardware not detected", 0), 0u) << firstLine;
  EXPECT_EQ(errors.find("Graphics error"), std::string::npos) << "once, on the page";
}

}  // namespace
}  // namespace cascata::fotosom
