// File names between the programs (code page 850, as DOS had them) and the host (UTF-8 on Linux,
// UTF-16 on Windows): what DOS refused, how case is folded, and the round trip through the disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/runtime/dos_names.hpp"
#include "platform/runtime/edit_lock.hpp"
#include "platform/runtime/file.hpp"
#include "platform/runtime/host_names.hpp"
#include "platform/runtime/ignoring_case.hpp"
#include "platform/runtime/runtime.hpp"
#include "tests/support/host_features.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/utf8_names.hpp"

namespace cascata::rt {
namespace {

namespace fs = std::filesystem;
using test_support::pathOfUtf8;
using test_support::utf8Of;

// ação, João and Ç in code page 850, as the programs hold them when typed.
const std::string kAcao = "a\x87\xC6o";
const std::string kJoaoUpper = "JO\xC7O";

TEST(DosNames, TheCharactersDosRefusedAreRefusedAnywhereInAName) {
  std::string refused = "\"*+,:;<=>?[]|\x7F";
  for (int control = 1; control < 0x20; ++control) refused += static_cast<char>(control);
  for (char c : refused) {
    for (const std::string& name : {std::string("a") + c + "b.wav", std::string(1, c) + ".bmp", std::string("ab.w") + c}) {
      EXPECT_TRUE(dosRefusesName(name, Slashes::BetweenFolders)) << static_cast<int>(c) << " in " << name;
      EXPECT_TRUE(dosRefusesName(name, Slashes::Refused)) << static_cast<int>(c) << " in " << name;
    }
    EXPECT_TRUE(dosRefusesName(std::string("fotos") + c + "/a.bmp", Slashes::BetweenFolders)) << "in a folder";
  }
}

TEST(DosNames, DeviceNamesAreRefusedInAnyCaseWithOrWithoutAnExtension) {
  std::vector<std::string> devices = {"CON", "PRN", "AUX", "NUL", "con", "Nul", "COM\xFB", "lpt\xFC"};
  for (char digit = '1'; digit <= '9'; ++digit) {
    devices.push_back(std::string("COM") + digit);
    devices.push_back(std::string("lpt") + digit);
  }
  for (const std::string& device : devices)
    for (const std::string& name : {device, device + ".wav", device + ".tar.mmv", device + "  .bmp", "fotos/" + device + ".bmp"})
      EXPECT_TRUE(dosRefusesName(name, Slashes::BetweenFolders)) << name;
  EXPECT_TRUE(dosRefusesName("con/foto.bmp", Slashes::BetweenFolders)) << "a device is no folder either";
}

TEST(DosNames, LeadingDotsSlashesAndWhatDosTook) {
  struct Case {
    const char* name;
    bool refusedBetweenFolders;
    bool refusedWithoutFolders;
  };
  const Case cases[] = {
      {"...mmv", true, true},  // ".." typed, given its extension
      {"..bmp", true, true},
      {".wav", true, true},
      {"fotos/.bmp", true, true},
      {"foto1.bmp", false, false},
      {"a\x87\xC6o.wav", false, false},  // ação
      {"S\xC6o Paulo.wav", false, false},
      {"x.y.bmp", false, false},
      {"_~!#$%&'()-@^{}`.mmv", false, false},
      {"com10.wav", false, false},
      {"com0.wav", false, false},
      {"conta.bmp", false, false},
      {"lpt.mmv", false, false},
      {"nula.wav", false, false},
      {"fotos/foto1.bmp", false, true},
      {"fotos\\foto1.bmp", false, true},
      {"../foto1.bmp", false, true},
      {"./foto1.bmp", false, true},
      {"..\\fotos\\x.bmp", false, true},
      {"/tmp/foto1.bmp", false, true},
      {"fotos//foto1.bmp", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dosRefusesName(c.name, Slashes::BetweenFolders), c.refusedBetweenFolders) << c.name;
    EXPECT_EQ(dosRefusesName(c.name, Slashes::Refused), c.refusedWithoutFolders) << c.name;
  }
}

TEST(DosNames, AccentedLettersMatchTheirCapitalsAsDosFoldedThem) {
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {"foto1.BMP", "FOTO1.bmp", true},
      {"\x87", "\x80", true},                      // ç Ç
      {"\xC6", "\xC7", true},                      // ã Ã
      {"\x82\x83\x85\xA0", "\x90\xB6\xB7\xB5", true},  // é â à á, É Â À Á
      {"\xE4\x93\xA2\xA3\x81\xA4", "\xE5\xE2\xE0\xE9\x9A\xA5", true},  // õ ô ó ú ü ñ
      {kAcao + ".wav", "A\x80\xC7O.WAV", true},
      {"a", "\xA0", false},      // a, á
      {"i", "\xD5", false},      // i, the dotless ı
      {"\x98", "Y", false},      // ÿ has no capital in the code page
      {"\xE1", "SS", false},     // ß
      {"\x87", "c", false},      // ç is not c
      {"abc", "abcd", false},
  };
  for (const Case& c : cases) EXPECT_EQ(sameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(HostNames, CodePage850BecomesTheHostsUnicodeAndComesBack) {
  EXPECT_EQ(utf8Of(hostPathOf(kAcao + ".wav")), "ação.wav");
  EXPECT_EQ(utf8Of(hostPathOf("S\xC6o Jos\x82/\x80" "a.bmp")), "São José/Ça.bmp");
  EXPECT_EQ(dosNameOf(pathOfUtf8("ação.wav")), kAcao + ".wav");
  EXPECT_EQ(exactDosNameOf(pathOfUtf8("JOÃO")), kJoaoUpper);
  // What the code page lacks shows as '?', and matches no typed name.
  EXPECT_EQ(dosNameOf(pathOfUtf8("€ 日本.wav")), "? ??.wav");
  EXPECT_FALSE(exactDosNameOf(pathOfUtf8("€.wav")));
  EXPECT_EQ(hostPathOf("fotos\\foto1.bmp").filename(), "foto1.bmp") << "a backslash is between folders";
#ifdef CASCATA_TEST_UNIX_FILES
  EXPECT_EQ(dosNameOf(fs::path("caf\xE9.wav")), "caf?.wav") << "a Latin-1 name on a UTF-8 disk";
#endif
}

class NamesOnDisk : public test_support::InTempFolder {
 protected:
  Runtime runtime_{"test", std::make_unique<VirtualClock>()};
};

// Written under the host's own name, listed so by a shell, found again typed in another case.
TEST_F(NamesOnDisk, AnAccentedNameIsWrittenInUnicodeAndFoundInAnyCase) {
  File out(runtime_, kAcao + ".wav", 1);
  ASSERT_EQ(out.tryCreate(), IoResult::Ok);
  ASSERT_EQ(out.tryWrite("som", 3), IoResult::Ok);
  ASSERT_EQ(out.tryClose(), IoResult::Ok);
  EXPECT_EQ(test_support::utf8NamesIn("."), std::set<std::string>{"ação.wav"});

  std::ofstream(pathOfUtf8("joão.bmp"), std::ios::binary) << "picture";
  File in(runtime_, kJoaoUpper + ".BMP", 1);
  ASSERT_EQ(in.tryOpenRead(), IoResult::Ok);
  char first = 0;
  ASSERT_EQ(in.tryRead(&first, 1), IoResult::Ok);
  EXPECT_EQ(first, 'p');
  EXPECT_TRUE(fileExists("A\x80\xC7O.WAV")) << "AÇÃO.WAV";

  // The report names the file as a UTF-8 terminal shows it.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runtime_.run([&] { File(runtime_, "n\xC6o.bmp", 1).openRead(); }), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "test: I/O error 2 (file not found) on \"não.bmp\": " +
                                                          std::string(std::strerror(ENOENT)) + "\n");
}

TEST_F(NamesOnDisk, TheFolderIsShownInTheProgramsCodePage) {
  fs::create_directory(pathOfUtf8("São Paulo"));
  fs::current_path(pathOfUtf8("São Paulo"));
  const std::string shown = runtime_.currentDirectory();
  EXPECT_TRUE(shown.ends_with("S\xC6o Paulo")) << shown;
}

// A mutex name ends at MAX_PATH: a lock named after the path failed in a folder 231
// characters deep, with "file not found" for a file that was there; and a path in the ANSI code
// page turned every folder of other letters into the same '?'.
TEST_F(NamesOnDisk, AnEditLockWorksInALongFolderAndInOneOfAnyLetters) {
  const fs::path here = fs::current_path();
  fs::path deep = here;
  for (int level = 0; fs::absolute(deep).native().size() < 236; ++level)
    deep /= "pasta-de-configuracao-do-mmsstv-" + std::to_string(level);
  const fs::path folders[] = {deep, here / pathOfUtf8("Estação 日本"), here / pathOfUtf8("Estação 中文")};
  EditLock locks[std::size(folders)];
  int osErrno = 0;
  for (std::size_t i = 0; i < std::size(folders); ++i) {
    fs::create_directories(folders[i]);
    fs::current_path(folders[i]);
    std::ofstream("mmsstv.ini") << "[Dir]";
    EXPECT_EQ(locks[i].tryLock("mmsstv.ini", osErrno), EditLock::Outcome::Locked) << i << ": " << osErrno;
    EditLock second;
    EXPECT_EQ(second.tryLock("MMSSTV.INI", osErrno), EditLock::Outcome::HeldElsewhere) << i;
  }
  fs::current_path(here);
}

}  // namespace
}  // namespace cascata::rt
