/*
 * Drives the whole editor through scripted mouse and key input in headless runs and checks what it
 * drew. A script is put together from small helpers, an EditorRun plays it to the end, and the
 * test then looks at the pixels, the drawing read back from the screen, or the journal of texts
 * with their colours and places. Since the look comes after the run, a script has to lead the
 * editor out, with Esc or the Quit button. Labels are told apart by colour: yellow for a button
 * held down, blue for one that is up, cyan for one that cannot be used.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host/window/render.hpp"
#include "riscotom/palette.hpp"
#include "riscotom/tests/editor_fixture.hpp"
#include "tests/support/checksum.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::riscotom {
namespace {

using namespace testing;

struct EditorTest : test_support::InTempFolder {};

std::string onButton(int button) { return moveTo(540, testing::buttonY(button)); }

TEST_F(EditorTest, TheTitleLineGoesWithTheFirstClickAndEscEndsWithoutSaving) {
  EditorRun before("wait 50\nkey Esc\n");
  EXPECT_EQ(before.status, 0);
  EXPECT_EQ(before.countDrawn(" R I S C O T O M   por   P X 0 A A A"), 2u);
  int titlePixels = 0;
  // The title's strip is the top 28 rows; its blue pixels are counted because the journal would
  // list the title even after it had been wiped.
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 640; ++x) titlePixels += before.pc().graphics.pixel(x, y) == kBlue;
  EXPECT_GT(titlePixels, 100) << "the title stands until a click";
  EXPECT_NE(before.lastDrawn("Au revoir ! ..."), nullptr);

  EditorRun after(clickButton(kHelp) + "wait 50\nkey Esc\n");
  // After a click the whole strip must be plain background, with no pixel of the title left.
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(after.pc().graphics.pixel(x, y), kLightGrey) << x << "," << y;
  EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

TEST_F(EditorTest, HoverHelpIsDrawnOncePerEntryAndAClickedTextStays) {
  const std::string select = " Permite selecionar uma area na janela acima";
  // The pointer comes onto Select three times, with Draw visited just before the last, and once
  // moves about inside it; the text may be drawn twice in all. After the click on Help the pointer
  // leaves and returns, and the texts counted below must still stand at one.
  EditorRun run(onButton(kSelect) + moveTo(600, testing::buttonY(kSelect) + 5) + moveTo(200, 200) +
                onButton(kSelect) + onButton(kDraw) + onButton(kSelect) + clickButton(kHelp) + "wait 50\n" +
                moveTo(200, 200) + onButton(kHelp) + "key Esc\n");
  EXPECT_EQ(run.countDrawn(select), 2u);
  EXPECT_EQ(run.countDrawn(" Este programa transforma a imagem da janela acima "), 1u);
  EXPECT_EQ(run.countDrawn(" A area acima permite desenhar e receber texto."), 1u);
}

// Each button's click, and a text only its action draws.
TEST_F(EditorTest, EveryButtonDoesItsOwnThing) {
  // The script lines to play after the click, and a text that must then be in the journal.
  struct Case {
    int button;
    std::string after;
    std::string drawn;
  };
  // Generate and Load open a prompt for a name, which takes Esc as a character; End leaves the
  // prompt so that the closing Esc reaches the editor.
  const std::vector<Case> cases = {
      {kAbout, "", " Programa gerador de arquivos *.MMV  V0.04 04/2002"},
      {kDraw, moveTo(200, 200), " A seta esta na linha"},
      {kSelect, "", " Mouse: press. dir. e arraste para baixo/direita."},
      {kClearAll, "", " Apaga toda a janela de desenho acima... "},
      {kHelp, "", " A area acima permite desenhar e receber texto."},
      {kGenerate, "key End\n", " Digite apenas o nome dos arquivos a serem gerados."},
      {kLoad, "key End\n", " Digite apenas o nome do arquivo a ser carregado."},
      {kCopyText, "", " Permite copiar o texto criado na janela ao lado"},
      {kClearText, "", " Apaga a janela de texto ao lado..."},
      {kQuit, "", "73 de PX0AAA !"}};
  for (const Case& c : cases) {
    // Quit ends the editor by itself, so its script gets no Esc.
    EditorRun run(clickButton(c.button) + "wait 50\n" + c.after + (c.button == kQuit ? "" : "key Esc\n"));
    EXPECT_EQ(run.status, 0) << c.button;
    const gfx::JournalEntry* label = nullptr;
    // Finds the label in its pressed colour by its place: for button 1 the middle is at 42, so the
    // label is at y 42 - 12 + 8 = 38.
    for (const gfx::JournalEntry& entry : run.journal())
      if (entry.colour == kYellow && entry.y == testing::buttonY(c.button) - 12 + 8 && entry.x == 490) label = &entry;
    EXPECT_NE(label, nullptr) << "button " << c.button << " drawn down";
    EXPECT_GE(run.countDrawn(c.drawn), c.button == kAbout ? 2u : 1u) << c.button;
    EXPECT_NE(run.lastDrawn("Au revoir ! ..."), nullptr) << c.button;
  }
  // The About text drawn by a click has its credits line in light cyan.
  EditorRun about(clickButton(kAbout) + "wait 50\nkey Esc\n");
  EXPECT_EQ(about.lastDrawn(" Autor : PX0AAA  -  Equipe do Cascata")->colour, kLightCyan);
}

TEST_F(EditorTest, CopyAndCutWithoutASelectionDoNothingAndSayWhenTheyCanBeUsed) {
  // The last colour each label was drawn in, Copy first and Cut second.
  auto labelColours = [](EditorRun& run) {
    return std::make_pair(run.lastDrawn("Copiar")->colour, run.lastDrawn("Recortar")->colour);
  };
  EditorRun none(clickButton(kCopy) + "wait 50\n" + clickButton(kCut) + "wait 50\nkey Esc\n");
  EXPECT_EQ(labelColours(none), std::make_pair(kCyan, kCyan));
  EXPECT_EQ(none.countDrawn(" Mouse: arraste para o lugar desejado."), 0u);

  // Select is clicked, then an area is dragged out from 100,100 to 150,150 with the left button.
  const std::string select = clickButton(kSelect) + pressAt("left", 100, 100) + moveTo(150, 150) + release("left");
  EditorRun selected(select + "key Esc\n");
  EXPECT_EQ(labelColours(selected), std::make_pair(kBlue, kBlue));
  EditorRun copying(select + clickButton(kCopy) + "wait 50\nkey Esc\n");
  // While the copy waits to be placed, Copy stays down and Cut cannot be used.
  EXPECT_EQ(labelColours(copying), std::make_pair(kYellow, kCyan));
  EditorRun cut(select + clickButton(kCut) + "wait 50\nkey Esc\n");
  // After a cut there is something to place but nothing more to cut, so the two labels part.
  EXPECT_EQ(labelColours(cut), std::make_pair(kBlue, kCyan));
}

TEST_F(EditorTest, AButtonFiresOnlyForTheLeftButtonAlonePressedOnIt) {
  const std::string drawing = clickButton(kDraw) + markCell(30, 40);
  const int clearY = testing::buttonY(kClearAll);
  // Both buttons on "Apagar tudo !" (the right one first, so the left is never alone), then a
  // stroke that runs from the drawing onto it.
  EditorRun kept(drawing + pressAt("right", 540, clearY) + "press left\nwait 50\nrelease left\nrelease right\nwait 50\n" +
                 pressAt("left", cellX(60), cellY(20)) + moveTo(540, clearY) + release("left") + "key Esc\n");
  EXPECT_TRUE(kept.canvas().white(30, 40));
  // The stroke did leave its mark, so its press was seen and it was the release over the button
  // that had no effect.
  EXPECT_TRUE(kept.canvas().white(20, 60));

  // The counterpart: the same spot clicked with the left button alone does clear, so the runs
  // above did not simply miss the button.
  EditorRun cleared(drawing + clickAt("left", 540, clearY) + "key Esc\n");
  EXPECT_FALSE(cleared.canvas().white(30, 40));
}

TEST_F(EditorTest, ALongCurrentFolderIsShownByItsEndWithinTheHelpArea) {
  std::filesystem::path deep = folder();
  // Six names of 22 characters, with their separators, add 138 characters to the path, too many
  // for the line.
  for (int i = 0; i < 6; ++i) deep /= "pasta-de-radioamador-" + std::to_string(i);
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  EditorRun run(moveTo(540, testing::buttonY(kQuit)) + "wait 50\nkey Esc\n");
  // Put back before the first ASSERT, which could otherwise leave the test with the deep folder
  // still current.
  std::filesystem::current_path(folder());
  const gfx::JournalEntry* line = nullptr;
  for (const gfx::JournalEntry& entry : run.journal())
    if (entry.y == 418 && entry.text.rfind(" ...", 0) == 0) line = &entry;
  ASSERT_NE(line, nullptr);
  // Past the four characters of the leading space and dots, the text must be the very end of the
  // path.
  EXPECT_TRUE(deep.string().ends_with(line->text.substr(4)));
  EXPECT_LE(line->x + gfx::textWidth(line->style, line->text), 330);
}

TEST_F(EditorTest, ThePointerIsDrawnOverTheScreenButNeverReadBack) {
  EditorRun run(clickButton(kDraw) + markCell(10, 10) + moveTo(cellX(10), cellY(10)) + "key Esc\n");
  Pc& pc = run.pc();
  EXPECT_TRUE(run.canvas().white(10, 10));
  // One pixel up and left of the marked point: the cell's point is 67,293 and the pointer's
  // 66,292, so the pointer covers a pixel known to be white.
  const host::PointerPosition pointer{cellX(10) - 1, cellY(10) - 1};
  host::RgbImage plain = host::renderScreen(pc.screen);
  host::RgbImage withPointer = host::renderScreen(pc.screen, pointer);
  EXPECT_NE(plain.rgb, withPointer.rgb);
  // The editor's own reading of the covered pixel still gives the drawing's white.
  EXPECT_EQ(pc.graphics.pixel(pointer.x + 1, pointer.y + 1), kWhite);
}

// The screens as they were when these sums were taken; the help area and a pressed button are
// the interleave fill of the old graphics library (rows CC 33).
TEST_F(EditorTest, TheScreensAreTheOnesTheyAlwaysWere) {
  struct Case {
    std::string script;
    std::uint64_t screen;
  };
  const std::vector<Case> cases = {
      {"wait 50\n", 10785543479577134322ull},
      {clickButton(kDraw) + markCell(12, 30) + moveTo(cellX(40), cellY(20)), 6014718449192421014ull},
      {clickButton(kHelp) + "wait 300\n", 2274952858715789786ull}};
  for (const Case& c : cases) {
    // The sums are taken after Esc, so what the ending draws is part of them.
    EditorRun run(c.script + "key Esc\n");
    EXPECT_EQ(test_support::checksum(run.pc().screen.pixels()), c.screen) << c.script;
  }
}

}  // namespace
}  // namespace cascata::riscotom
