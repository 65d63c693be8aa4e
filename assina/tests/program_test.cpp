/*
 * Plays scripted keys to the whole program in a headless session, then checks its exit status, the
 * texts it drew and the files in a temporary folder. runAssinaWith gathers the results in a
 * ProgramRun, which drew and drewText search once the session is gone. The tests follow the
 * program's path: first prompt, search for the settings, checks, second prompt, writing. Stopping
 * at any of the earlier points must leave the folder as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "assina/assina_program.hpp"
#include "assina/id_picture.hpp"
#include "assina/id_sound.hpp"
#include "assina/tests/settings_fixture.hpp"
#include "tests/support/temp_folder.hpp"
#include "platform/host/headless/headless_session.hpp"

namespace cascata::assina {
namespace {

using testing::kRealisticEdited;
using testing::kRealisticSettings;
using testing::replacedOnce;

struct ProgramRun {
  int status;
  std::vector<gfx::JournalEntry> journal;
  IdPicture picture;  // what the screen showed where the call sign is read back
};

// The run must come first, as the journal and the picture are read from the screen it leaves. Both
// are kept in the result because the session ends with this function.
ProgramRun runAssinaWith(const std::string& script) {
  host::HeadlessSession session(script, "assina");
  int status = session.run(runAssina);
  return {status, session.pc().graphics.journal(), readIdPicture(session.pc().graphics)};
}

// Place, colour and text must all match one entry. The order in which texts were drawn is not
// checked.
bool drew(const ProgramRun& run, int x, int y, int colour, const std::string& text) {
  return std::any_of(run.journal.begin(), run.journal.end(), [&](const gfx::JournalEntry& entry) {
    return entry.x == x && entry.y == y && entry.colour == colour && entry.text == text;
  });
}

// Ignores place and colour, which suits the checks that a text is absent: with drew, a text that
// had merely moved would pass as missing.
bool drewText(const ProgramRun& run, const std::string& text) {
  return std::any_of(run.journal.begin(), run.journal.end(),
                     [&](const gfx::JournalEntry& entry) { return entry.text == text; });
}

class AssinaProgram : public test_support::InTempFolder {
 protected:
  // Takes the settings as a parameter because some cases start from changed ones. Comparing the
  // full set of names also catches a stray temporary file.
  void expectNothingWritten(const std::string& settings) {
    EXPECT_EQ(readFile("mmsstv.ini"), settings);
    EXPECT_EQ(namesHere(), std::set<std::string>{"mmsstv.ini"});
  }
};

// The folder holds no mmsstv.ini, so status 0 without the error screen shows that Esc is acted on
// before the search.
TEST_F(AssinaProgram, EscAtTheFirstPromptEndsBeforeTheSettingsAreLookedFor) {
  ProgramRun run = runAssinaWith("key Esc\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(drew(run, 280, 430, 13, "<Enter> : continuar.    <Esc> : sair."));
  EXPECT_TRUE(drew(run, 280, 40, 15, "Permite criar um arquivo de audio : assinat.mmv."));
  EXPECT_TRUE(drew(run, 106, 223, 15, "ASSINA           by  PX0AAA"));
  EXPECT_FALSE(drewText(run, "ERRO !..."));  // no settings file here, and none was missed
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

// Enter passes the first prompt; the x answers the error screen, which waits for a key of its own.
TEST_F(AssinaProgram, MissingSettingsScreen) {
  ProgramRun run = runAssinaWith("key Enter\nkey x\n");
  EXPECT_EQ(run.status, kSettingsMissingStatus) << "a script can tell";
  EXPECT_TRUE(drew(run, 280, 50, 13, "ERRO !..."));
  EXPECT_TRUE(drew(run, 280, 115, 11, "(diretorio) do MMSSTV.EXE !"));
  EXPECT_TRUE(drew(run, 280, 180, 12, "Aperte qualquer tecla para sair ..."));
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(AssinaProgram, EscAtTheSecondPromptWritesNothing) {
  writeFile("mmsstv.ini", kRealisticSettings);
  // An extended key answers the first prompt alone; the second still waits for its own key.
  ProgramRun run = runAssinaWith("key F1\nkey Esc\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(drew(run, 275, 265, 15, "Criando o arquivo assinat.mmv para: "));
  // The fixture's level of 16384 is shown as 8 on the scale.
  EXPECT_TRUE(drew(run, 275, 365, 7, "Dig. out. level = 8 (escala de 0 a 16)"));
  EXPECT_TRUE(drew(run, 275, 425, 13, "<Enter> : continuar.    <Esc> : sair."));
  EXPECT_TRUE(drew(run, 345, 285, 15, "PY2XYZ"));
  EXPECT_FALSE(drewText(run, "Ajustando o nivel e gravando ..."));
  expectNothingWritten(kRealisticSettings);
}

TEST_F(AssinaProgram, CheckScreensWriteNothing) {
  struct Case {
    std::string from, to;
    std::vector<std::string> lines;
  };
  // Each `from` must occur just once in the fixture, hence the full "Call=PY2XYZ": an earlier
  // section has a Call= line too. With MVID= misspelt, MVIDold=x remains but does not match, as
  // the pattern includes the equals sign. The 25001 added spaces alone fill the buffer, so the
  // file cannot fit whatever else it holds.
  const Case cases[] = {
      {"TXGAIN=16384",
       "TXGAIN=150",
       {"O \"digital output level\" do MMSSTV", "esta muito baixo! Verifique no Setup TX."}},
      {"Call=PY2XYZ", "Call=", {"Nao ha registro do seu indicativo !.", "Informe-o no setup do MMSSTV."}},
      {"MVID=C:", "MVD=C:", {"Nao achei \"MVID=\" no mmsstv.ini.", "Verifique o setup do MMSSTV."}},
      {"Window=1",
       "Window=1" + std::string(25001, ' '),
       {"O mmsstv.ini e grande demais para", "ser ajustado (ate 25001 bytes)."}},
  };
  for (const Case& c : cases) {
    // Cut to 20 characters, or the last case would put thousands of spaces in the trace.
    SCOPED_TRACE(c.to.substr(0, 20));
    std::string settings = replacedOnce(kRealisticSettings, c.from, c.to);
    writeFile("mmsstv.ini", settings);
    // The second Enter closes the error screen, since the second prompt is not reached.
    ProgramRun run = runAssinaWith("key Enter\nkey Enter\n");
    EXPECT_EQ(run.status, kSettingsUnusableStatus);
    EXPECT_TRUE(drew(run, 275, 325, 13, c.lines[0]));
    EXPECT_TRUE(drew(run, 275, 355, 13, c.lines[1]));
    EXPECT_TRUE(drew(run, 275, 385, 13, "Aperte uma tecla para sair."));
    // The first prompt uses the same words, so they point to the second prompt only when the call
    // sign was drawn as well.
    EXPECT_FALSE(drewText(run, "<Enter> : continuar.    <Esc> : sair.") && drewText(run, "PY2XYZ"));
    expectNothingWritten(settings);
  }
}

TEST_F(AssinaProgram, AWholeRunWritesTheIdSoundTheBackupAndTheNewSettings) {
  writeFile("mmsstv.ini", kRealisticSettings);
  // Space passes the first prompt as Enter does, and q closes the last screen.
  ProgramRun run = runAssinaWith("key Space\nkey Enter\nkey q\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(drew(run, 275, 365, 11, "Ajustando o nivel e gravando ..."));
  EXPECT_TRUE(drew(run, 275, 385, 14, "OK : assinat.mmv gerado e Setup ajustado."));
  EXPECT_TRUE(drew(run, 275, 405, 14, "Feito backup do mmsstv.ini em mmsstv.inb"));
  EXPECT_TRUE(drew(run, 275, 425, 13, "Aperte uma tecla para sair."));

  EXPECT_EQ(readFile("mmsstv.inb"), kRealisticSettings);
  EXPECT_EQ(readFile("mmsstv.ini"), kRealisticEdited);
  EXPECT_EQ(namesHere(), (std::set<std::string>{"assinat.mmv", "mmsstv.inb", "mmsstv.ini"}));
  std::string sound = readFile("assinat.mmv");
  // Four header bytes, then two bytes per sample: 1000 samples would make 2004 bytes. It is an
  // ASSERT so that the header is not cut from a file of the wrong size.
  ASSERT_EQ(sound.size(), 4 + 2 * idSampleCount(run.picture));
  // The length is given because the literal contains zero bytes; without it the string would end
  // after two characters.
  EXPECT_EQ(sound.substr(0, 4), std::string("\x55\xAA\x00\x00", 4));
  EXPECT_GT(idSampleCount(run.picture), kLeadInSamples + kTailSamples);  // the call sign is in it
}

// Running again on edited settings must change nothing more, so the MVID entry is replaced and not
// added twice. The backup follows the latest run: after the second, it holds the edited settings
// and the first originals are in neither file.
TEST_F(AssinaProgram, ASecondRunReplacesItsOwnEntry) {
  writeFile("mmsstv.ini", kRealisticSettings);
  ASSERT_EQ(runAssinaWith("key Enter\nkey Enter\nkey Enter\n").status, 0);
  ASSERT_EQ(runAssinaWith("key Enter\nkey Enter\nkey Enter\n").status, 0);
  EXPECT_EQ(readFile("mmsstv.ini"), kRealisticEdited);
  EXPECT_EQ(readFile("mmsstv.inb"), kRealisticEdited);
}

}  // namespace
}  // namespace cascata::assina
