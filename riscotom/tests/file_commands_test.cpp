/*
 * Checks how the editor writes its sound and picture files and loads a picture back, by playing
 * scripts in headless runs inside a temporary folder. Scripts mark cells, click Generate or Load
 * and type a name; the tests then compare the files, the messages drawn and the drawing still on
 * the screen. Much of it concerns the pair as a unit: both files are replaced or neither is,
 * whatever goes wrong between them. To fail at a chosen moment, some tests wrap the editor's start
 * to set a file hook or to stand in for the runtime's host. One test computes the sound a second
 * time and compares it with the file byte by byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/pc.hpp"
#include "riscotom/canvas_bitmap.hpp"
#include "riscotom/canvas_sound.hpp"
#include "riscotom/palette.hpp"
#include "riscotom/tests/editor_fixture.hpp"
#include "riscotom/tone_tables.hpp"
#include "soundfile/sound_file_format.hpp"
#include "tests/support/host_features.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/utf8_names.hpp"

namespace cascata::riscotom {
namespace {

using namespace testing;

struct FileCommandsTest : test_support::InTempFolder {
  // An empty name types nothing, so Enter meets an empty prompt. The waits let the prompt open
  // before the typing and the outcome be drawn after it.
  static std::string generateAs(const std::string& name) {
    return clickButton(kGenerate) + "wait 50\n" + (name.empty() ? "" : "type " + name + "\n") + "key Enter\nwait 50\n";
  }
  static std::string loadAs(const std::string& name) {
    return clickButton(kLoad) + "wait 50\ntype " + name + "\nkey Enter\nwait 50\n";
  }
  static std::uintmax_t sizeOf(const std::string& name) { return std::filesystem::file_size(name); }
  // Folders are listed as well as files, and any temporary file would show up here. A directory is
  // read in no fixed order, hence the sort.
  std::vector<std::string> filesHere() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
  }
  static Canvas pictureIn(const std::string& name) {
    std::string bytes = readFile(name);
    // Throws when the file is not a drawing, which fails the test that asked for it.
    return parseCanvasBitmap(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())).value();
  }
  // One cell at row 3, column 5: enough for a sound of three rows, 4 + 3 * 7800 = 23404 bytes, and
  // easy to look for after a failure.
  const std::string drawing = clickButton(kDraw) + markCell(3, 5);
};

using Files = std::vector<std::string>;

TEST_F(FileCommandsTest, TheSoundFileFollowsTheHighestRowInUseAndThePictureIsAlways806Bytes) {
  struct Case {
    int row;
    std::uintmax_t bytes;
    std::string shown;
  };
  // A row takes 7800 bytes after a header of 4, so row 10 gives 78004 and row 62 gives 483604,
  // though just one cell is marked. The size is shown padded to six characters.
  for (const Case& c : {Case{1, 7804, "  7804"}, Case{10, 78004, " 78004"}, Case{62, 483604, "483604"}}) {
    EditorRun run(clickButton(kDraw) + markCell(c.row, 1) + generateAs("som") + "key Esc\n");
    EXPECT_EQ(sizeOf("som.mmv"), c.bytes);
    EXPECT_EQ(sizeOf("som.bmp"), 806u);
    EXPECT_EQ(filesHere(), (Files{"som.bmp", "som.mmv"}));
    const gfx::JournalEntry* size = run.lastDrawn(c.shown);
    ASSERT_NE(size, nullptr) << c.row;
    EXPECT_EQ(size->x, 210);
    EXPECT_NE(run.lastDrawn(" OK : Gravados som.mmv e som.bmp"), nullptr);
  }
}

TEST_F(FileCommandsTest, TheNameTakesEightCharactersNeverASpaceAndGeneratingAgainReplacesBothFiles) {
  // The space is dropped and does not count; of the ten letters left, the first eight stay, and i
  // and j are ignored.
  EditorRun first(drawing + generateAs("ab cdefghij") + "key Esc\n");
  EXPECT_EQ(filesHere(), (Files{"abcdefgh.bmp", "abcdefgh.mmv"}));
  EXPECT_EQ(sizeOf("abcdefgh.mmv"), 4u + 3 * 7800);

  EditorRun second(drawing + markCell(20, 7) + generateAs("abcdefgh") + "key Esc\n");
  // Two cells are marked, but the length goes by the higher one: 20 rows, 156004 bytes.
  EXPECT_EQ(sizeOf("abcdefgh.mmv"), 4u + 20 * 7800);
  EXPECT_TRUE(pictureIn("abcdefgh.bmp").white(20, 7));
  EXPECT_EQ(filesHere(), (Files{"abcdefgh.bmp", "abcdefgh.mmv"}));

  // A file that differs only in case is the one replaced, as DOS knew no case.
  EditorRun upper(drawing + generateAs("ABCDEFGH") + "key Esc\n");
  EXPECT_EQ(filesHere(), (Files{"abcdefgh.bmp", "abcdefgh.mmv"}));
  // Back to three rows: the shorter sound replaces the longer one whole, with no tail of the old
  // file left.
  EXPECT_EQ(sizeOf("abcdefgh.mmv"), 4u + 3 * 7800);
}

TEST_F(FileCommandsTest, EveryWayOutOfThePromptSaysWhyAndPutsTheTextCursorBack) {
  struct Case {
    std::string script;
    std::string message;
  };
  // The texts are compared exactly, and the right button's message differs from the End key's by a
  // closing space. In the last case an A has been typed in the text window but no cell is marked:
  // text that was not copied over does not count as a drawing.
  const std::vector<Case> cases = {
      {drawing + clickButton(kGenerate) + "wait 50\ntype ab\n" + clickAt("right", 200, 200), "Abortado ... "},
      {drawing + clickButton(kGenerate) + "wait 50\ntype ab\nkey End\nwait 50\n", "Abortado ..."},
      {drawing + clickButton(kLoad) + "wait 50\nkey End\nwait 50\n", "Abortado ..."},
      {drawing + generateAs(""), "Abortado ... (sem nome) "},
      {generateAs("vazio"), "Nao tem nada para gravar ..."}};
  for (const Case& c : cases) {
    // A first character moves the text cursor on; the second must land next to it.
    EditorRun run("type A\n" + c.script + "type B\nkey Esc\n");
    const gfx::JournalEntry* message = run.lastDrawn(c.message);
    ASSERT_NE(message, nullptr) << c.message;
    EXPECT_EQ(message->colour, kLightMagenta);
    EXPECT_EQ(message->x, 60);
    EXPECT_EQ(message->y, 400);
    // B must land in the text window, on the same line as A; a text cursor left behind at the
    // prompt would put it somewhere else.
    const gfx::JournalEntry* b = run.lastDrawn("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 370);
    EXPECT_EQ(b->y, 416);
    // The letters typed before the prompt was left must not have created a file.
    EXPECT_TRUE(filesHere().empty()) << c.message;
  }
}

TEST_F(FileCommandsTest, ANameDosWouldRefuseWritesNothingAndTheEditorGoesOn) {
  // The first literal is split because a hexadecimal escape takes in all the hexadecimal digits
  // that follow: written as one, the c would become part of the escape.
  for (const std::string& name : {std::string("ab\x1b" "c"), std::string("a/b"), std::string("a\\b"), std::string(".."),
                                 std::string("con"), std::string("Lpt9"), std::string("a:b"), std::string("a*b")}) {
    std::string typed;
    // The escape character has to come from a key line, so the name is sent one character at a
    // time: a/b becomes three lines of type.
    for (char c : name) typed += c == '\x1b' ? std::string("key Esc\n") : "type " + std::string(1, c) + "\n";
    EditorRun run(drawing + clickButton(kGenerate) + "wait 50\n" + typed + "key Enter\nwait 50\n" + clickButton(kHelp) +
                  "wait 50\nkey Esc\n");
    EXPECT_EQ(run.status, 0);
    // The sound's name is the one reported, with the typed characters shown as they were given.
    EXPECT_NE(run.lastDrawn(" NAO foi possivel gravar  " + name + ".mmv"), nullptr) << name;
    EXPECT_NE(run.lastDrawn(" A area acima permite desenhar e receber texto."), nullptr) << "Esc stayed in the name";
    EXPECT_TRUE(filesHere().empty());
    EXPECT_TRUE(run.canvas().white(3, 5));
  }
  // The same kinds of name on the way in are answered as a file that does not exist.
  for (const std::string name : {"a/b", "..", "aux"}) {
#ifdef CASCATA_TEST_UNIX_FILES
    // Where the host holds a picture of that name, it is still none.
    const BitmapBytes picture = encodeCanvasBitmap(Canvas{});
    // The name a/b is left out because the host would look for a folder a, which is not there. The
    // others give ordinary files here, ...bmp and aux.bmp, so the refusal must come from the name
    // and not from a missing file.
    if (name != "a/b") writeFile(name + ".bmp", std::string(picture.begin(), picture.end()));
#endif
    EditorRun load(loadAs(name) + "key Esc\n");
    EXPECT_NE(load.lastDrawn(" O arquivo  " + name + ".bmp  NAO EXISTE..."), nullptr) << name;
  }
}

// A name typed with accents is the host's own: the two files are listed by a shell as ação.mmv
// and ação.bmp, and the picture loads back typed in capitals.
TEST_F(FileCommandsTest, AnAccentedNameIsWrittenUnderItsUnicodeNameAndLoadsBackInCapitals) {
  EditorRun run(drawing + generateAs("ação") + "key Esc\n");
  // The screen's texts use one byte a character, here 87 for ç and C6 for ã in hexadecimal, while
  // the file names on the disk are in Unicode.
  EXPECT_NE(run.lastDrawn(" OK : Gravados a\x87\xC6o.mmv e a\x87\xC6o.bmp"), nullptr);
  EXPECT_EQ(test_support::utf8NamesIn("."), (std::set<std::string>{"ação.bmp", "ação.mmv"}));

  EditorRun loaded(loadAs("AÇÃO") + "key Esc\n");
  // The message shows the name as it was typed, in capitals, though the file found has small
  // letters.
  EXPECT_NE(loaded.lastDrawn(" Carregando  A\x80\xC7O.bmp ...   806 bytes"), nullptr);
  EXPECT_TRUE(loaded.canvas().white(3, 5));
}

TEST_F(FileCommandsTest, AFileThatCannotBeWrittenIsReportedAndLeavesTheOldFilesAsTheyWere) {
  writeFile("velho.bmp", "old picture");
  // A folder holds the sound's name, so no file can be put in its place.
  std::filesystem::create_directory("velho.mmv");
  EditorRun run(drawing + generateAs("velho") + "key Esc\n");
  EXPECT_EQ(run.status, 0);
  const gfx::JournalEntry* failure = run.lastDrawn(" NAO foi possivel gravar  velho.mmv");
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->colour, kLightMagenta);
  EXPECT_EQ(run.lastDrawn(" OK : Gravados velho.mmv e velho.bmp"), nullptr);
  EXPECT_EQ(readFile("velho.bmp"), "old picture");
  // Both names were there before the run; a temporary file would make a third.
  EXPECT_EQ(filesHere(), (Files{"velho.bmp", "velho.mmv"})) << "no temporary file is left";
  EXPECT_EQ(run.lastDrawn("Gerar arquivos")->colour, kBlue) << "the button is up again";
  EXPECT_TRUE(run.canvas().white(3, 5));

  // The picture's name taken by a folder: the new sound does not go in beside the old picture.
  writeFile("outro.mmv", "old sound");
  std::filesystem::create_directory("outro.bmp");
  EditorRun picture(drawing + generateAs("outro") + "key Esc\n");
  EXPECT_NE(picture.lastDrawn(" NAO foi possivel gravar  outro.bmp"), nullptr);
  EXPECT_EQ(readFile("outro.mmv"), "old sound");
}

// The picture cannot be put in place once its sound has gone in: the sound is taken back, both
// old files stay, and the screen and the terminal say that nothing was written. Where the
// system has it, the real cause is tried too: the picture held open by another program.
TEST_F(FileCommandsTest, APictureThatCannotGoInAfterItsSoundLeavesTheOldPairAndSaysSo) {
  // The cause labels a failure; upset spoils the picture's way into place and is called from
  // inside the run.
  struct Case {
    std::string cause;
    std::function<void()> upset;
  };
  // The temporary file's name starts with its target's and a dot, so this prefix finds it and
  // spares som.bmp itself.
  std::vector<Case> cases = {{"its temporary file gone", [this] {
                                for (const std::string& name : filesHere())
                                  if (name.starts_with("som.bmp.")) std::filesystem::remove(name);
                              }}};
#ifdef _WIN32
  HANDLE heldOpen = INVALID_HANDLE_VALUE;
  cases.push_back({"held open elsewhere", [&] {
                     // Sharing is granted for reading and writing but not for deleting, so Windows
                     // refuses to replace the file while this handle is open.
                     heldOpen = CreateFileA("som.bmp", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                   }});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    writeFile("som.mmv", "old sound");
    writeFile("som.bmp", "old picture");
    ::testing::internal::CaptureStderr();
    // The hook must be set on the run's own runtime before the editor starts, hence a program that
    // wraps it.
    EditorRun run(drawing + generateAs("som") + "key Esc\n", [&](Pc& pc) {
      pc.runtime.setFileStepHook([&](rt::FileStep step, const std::string& name) {
        // The hook is told the target's name, not the temporary one. By this step the picture's
        // bytes are written out, so what can still fail is putting it in place.
        if (step == rt::FileStep::Synced && name == "som.bmp") c.upset();
      });
      runRiscotom(pc);
    });
    const std::string report = ::testing::internal::GetCapturedStderr();
#ifdef _WIN32
    // Closed before the checks and before the folder is cleared. The reset keeps a later pass from
    // closing the same handle twice.
    if (heldOpen != INVALID_HANDLE_VALUE) CloseHandle(heldOpen);
    heldOpen = INVALID_HANDLE_VALUE;
#endif
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readFile("som.mmv"), "old sound");
    EXPECT_EQ(readFile("som.bmp"), "old picture");
    // The sound's new file has been taken away as well, and nothing used to bring the old one back
    // may remain.
    EXPECT_EQ(filesHere(), (Files{"som.bmp", "som.mmv"}));
    EXPECT_NE(run.lastDrawn(" NAO foi possivel gravar  som.bmp"), nullptr);
    EXPECT_NE(run.lastDrawn(" Nada foi gravado; o desenho continua na tela."), nullptr);
    EXPECT_EQ(run.lastDrawn(" OK : Gravados som.mmv e som.bmp"), nullptr);
    // The picture, which failed, is reported first, and then the sound that was taken back for it.
    EXPECT_EQ(report,
              "riscotom: \"som.bmp\" was not written, the old file is left as it was\n"
              "riscotom: \"som.mmv\" was not written, the old file is left as it was\n");
  }
}

// Passes the host's work on, and asks for a stop (as Ctrl+C does) in the middle of the writing.
struct StopWhileWriting final : rt::HostLink {
  // The present host is taken before this object replaces it; the other way round, inner would be
  // this object and service would call itself without end.
  StopWhileWriting(rt::Runtime& runtimeOfRun) : runtime(runtimeOfRun), inner(runtimeOfRun.host()) {
    runtime.setHost(this);
  }
  // The object lives on the stack of the run, so the runtime must have its old host back before it
  // goes, also when the editor is left by an exception.
  ~StopWhileWriting() override { runtime.setHost(&inner); }
  void service(rt::WaitKind why) override {
    // Other kinds of wait are not counted. The test is for equality, so the stop is asked for
    // once, and the wait is still passed on. The status 130 is the customary one for Ctrl+C, 128 +
    // 2.
    if (why == rt::WaitKind::Progress && ++progressReports == 450) runtime.requestStop(130);
    inner.service(why);
  }
  bool openDisplay(std::string& reason) override { return inner.openDisplay(reason); }
  void showFatalMessage(const std::string& line) override { inner.showFatalMessage(line); }
  rt::Runtime& runtime;
  rt::HostLink& inner;
  int progressReports = 0;
};

TEST_F(FileCommandsTest, AStopWhileWritingLeavesNoTemporaryFileAndTheOldFilesWhole) {
  writeFile("som.mmv", "old sound");
  writeFile("som.bmp", "old picture");
  EditorRun run(drawing + generateAs("som") + "key Esc\n", [](Pc& pc) {
    // Declared ahead of the editor's run so that it outlives it.
    StopWhileWriting stop(pc.runtime);
    runRiscotom(pc);
  });
  // The status asked for with the stop is the one the run ends with.
  EXPECT_EQ(run.status, 130);
  EXPECT_EQ(readFile("som.mmv"), "old sound");
  EXPECT_EQ(readFile("som.bmp"), "old picture");
  EXPECT_EQ(filesHere(), (Files{"som.bmp", "som.mmv"}));
}

TEST_F(FileCommandsTest, LoadingShowsItsOutcomeAndChangesTheDrawingOnlyForAWholePicture) {
  Canvas picture;
  picture.set(7, 8, true);
  // The last row and last column together, the corner where a count that is one short would show.
  picture.set(62, 88, true);
  const BitmapBytes bytes = encodeCanvasBitmap(picture);
  writeFile("quadro.bmp", std::string(bytes.begin(), bytes.end()));
  // A good beginning cut at 500 of the 806 bytes, so the header alone must not be enough to accept
  // it.
  writeFile("curto.bmp", std::string(bytes.begin(), bytes.begin() + 500));

  EditorRun loaded(drawing + loadAs("quadro") + "key Esc\n");
  // The cell marked before the load is gone: the picture replaces the drawing and is not laid over
  // it.
  EXPECT_EQ(loaded.canvas(), picture);
  EXPECT_NE(loaded.lastDrawn(" Carregando  quadro.bmp ...   806 bytes"), nullptr);
  EXPECT_EQ(loaded.lastDrawn(" OK")->x, 260);

  EditorRun shortFile(drawing + loadAs("curto") + "key Esc\n");
  EXPECT_NE(shortFile.lastDrawn(" O arquivo  curto.bmp  NAO esta no formato"), nullptr);
  EXPECT_NE(shortFile.lastDrawn(" correto. ( deve ser bmp monocromatico 88x62 )"), nullptr);
  // A refused file leaves the drawing as it was, without the part that could be read.
  EXPECT_TRUE(shortFile.canvas().white(3, 5));

  EditorRun missing(drawing + loadAs("nada") + "key Esc\n");
  EXPECT_NE(missing.lastDrawn(" O arquivo  nada.bmp  NAO EXISTE..."), nullptr);
  EXPECT_NE(missing.lastDrawn(" O arquivo deve estar no diretorio do programa :"), nullptr);
  EXPECT_TRUE(missing.canvas().white(3, 5));
}

TEST_F(FileCommandsTest, AWholeSessionWritesWhatIsOnTheScreenAndLoadsItBackToTheSameFiles) {
  // A stroke from row 40 to row 50, then two lines of text copied into the drawing, so that the
  // file holds both kinds of content.
  const std::string session = clickButton(kDraw) + pressAt("left", cellX(10), cellY(40)) + moveTo(cellX(60), cellY(50)) +
                              release("left") + "type CQ\nkey Enter\ntype PX0\n" + clickButton(kCopyText) +
                              generateAs("sessao");
  EditorRun first(session + "key Esc\n");
  const Canvas drawn = first.canvas();
  EXPECT_EQ(pictureIn("sessao.bmp"), drawn);
  // Makes sure the stroke got above its starting row, so the comparison below covers a sound of
  // more than 40 rows.
  EXPECT_GT(highestUsedRow(drawn), 40);

  // The program built its tables at the start of its virtual time; so do these.
  rt::Runtime runtime{"riscotom", std::make_unique<rt::VirtualClock>()};
  Pc pc{runtime};
  pc.graphics.open();
  const ToneTables tables = buildToneTables(runtime);
  const int highestRow = highestUsedRow(drawn);
  // The sound is made in two passes: the first measures the whole drawing for one common scale,
  // the second produces the samples with it. Both need the same tables, drawing and highest row.
  const double scale = measureCanvasSound(pc.graphics, runtime, tables, drawn, highestRow);
  // The header is given the count of samples, 3900 a row; at two bytes each they make the 7800
  // bytes a row takes in the file.
  std::vector<std::uint8_t> expected = soundfile::soundFileHeader(soundfile::SoundFileKind::Mmv, 3900 * highestRow);
  writeCanvasSound(pc.graphics, runtime, tables, drawn, highestRow, scale, [&](std::span<const std::int16_t> row) {
    for (std::int16_t sample : row) {
      // The low byte goes first whatever the host's own order: a sample of -2 becomes FE FF.
      expected.push_back(static_cast<std::uint8_t>(sample & 0xFF));
      expected.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
    }
    return true;
  });
  // Compared inside EXPECT_TRUE so that a failure does not print two strings of over 300000 bytes.
  EXPECT_TRUE(readFile("sessao.mmv") == std::string(expected.begin(), expected.end()));

  // Typed in another case, as on DOS.
  EditorRun second(clickButton(kClearAll) + loadAs("SESSAO") + generateAs("outra") + "key Esc\n");
  EXPECT_EQ(second.canvas(), drawn);
  EXPECT_EQ(readFile("outra.bmp"), readFile("sessao.bmp"));
  EXPECT_EQ(readFile("outra.mmv"), readFile("sessao.mmv"));
}

}  // namespace
}  // namespace cascata::riscotom
