// A mistake on a generator's command line, as the operator makes it: one line that names the
// mistake, the program's usage, and status 98.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_folder.hpp"

namespace cascata {
namespace {

class CommandLineMistake : public test_support::InTempFolder {};

TEST_F(CommandLineMistake, IsOneLineNamingItThenTheUsage) {
  struct Case {
    const char* program;
    const char* arguments;
    const char* firstLine;
  };
  // The second case has no picture either, yet the unknown option is what gets reported; the third
  // has a known option and lacks only the pictures.
  const Case cases[] = {
      {"fotosom", "--no-such x.png", "fotosom: The following argument was not expected: --no-such"},
      {"fotosom", "--no-such", "fotosom: The following argument was not expected: --no-such"},
      {"fotosom", "--width 2000", "fotosom: give one or more pictures"},
      {"politon", "--no-such CQ", "politon: The following argument was not expected: --no-such"},
      {"riscotom", "--no-such", "riscotom: The following argument was not expected: --no-such"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
    // Each run overwrites err.txt, so a case reads its own errors and not those of the case
    // before.
    const std::string command = std::string(CASCATA_BIN_DIR) + "/" + c.program + " " + c.arguments + " 2>err.txt";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit status: WEXITSTATUS means something only
    // after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 98);
    std::ifstream in("err.txt");
    const std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without a line break, find gives npos and the whole text is compared. The break before
    // "Usage: " below makes the usage start on a line after the first.
    EXPECT_EQ(errors.substr(0, errors.find('\n')), c.firstLine);
    EXPECT_NE(errors.find("\nUsage: " + std::string(c.program)), std::string::npos) << errors;
  }
}

}  // namespace
}  // namespace cascata
