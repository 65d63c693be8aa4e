// The manuals against the programs they describe: each table of variables, exit statuses,
// options or subcommands lists exactly what the built program's --help lists, and every
// picture and relative link the README and the manuals name is there.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/help_sections.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = CASCATA_SOURCE_DIR;
const fs::path kPrograms = CASCATA_PROGRAMS_DIR;

// A file that cannot be opened gives an empty text, not an error, so the table test asserts that
// the manual exists before reading it.
std::string fileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Splits the command at its first blank, so "cascata preview" runs the program cascata with the
// argument preview and then --help. A program that cannot be started leaves the help empty, which
// the caller asserts against.
std::string helpOf(const std::string& command) {
  const std::string program = command.substr(0, command.find(' '));
  const std::string rest = command.size() > program.size() ? command.substr(program.size()) : "";
  // Only the path is quoted: blanks in the folder's name survive the shell, while the subcommand
  // stays an argument of its own.
  const std::string line = "'" + (kPrograms / program).string() + "'" + rest + " --help";
  std::string help;
  if (FILE* out = popen(line.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, out)) > 0;) help.append(chunk, got);
    pclose(out);
  }
  return help;
}

// A table of a manual: whose help it follows, which section of it, and its first column.
struct Table {
  std::string command;
  std::string section;
  std::set<std::string> terms;
};

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The row must begin with its bar; the search for the next one starts behind it. "| `--width` |
// pixels |" gives --width, without the backticks, so that it can be compared with the help's plain
// text.
std::string firstCell(const std::string& row) {
  const std::size_t end = row.find('|', 1);
  std::string cell = trimmed(row.substr(1, end - 1));
  if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') cell = cell.substr(1, cell.size() - 2);
  return cell;
}

// The tables a help section answers for, by the heading of their first column. A heading that
// names a command (## cascata preview) makes the tables after it that command's.
std::vector<Table> helpTables(const std::string& manual, const std::string& program) {
  const std::vector<std::pair<std::string, std::string>> sections = {
      {"variable", "Environment"}, {"status", "Exit status"}, {"option", "Options"}, {"subcommand", "Subcommands"}};
  const std::regex commandHeading("^#+ `?(" + program + " [a-z]+)`?$");
  std::vector<Table> tables;
  std::istringstream lines(manual);
  std::string command = program, line;
  Table* open = nullptr;
  bool pastRule = false;
  while (std::getline(lines, line)) {
    std::smatch named;
    // The command holds until another heading of this form. A heading with the program's name
    // alone does not match and does not switch back, so the program's own tables must come before
    // those of its subcommands.
    if (std::regex_match(line, named, commandHeading)) command = named[1];
    if (line.rfind("|", 0) != 0) {
      // Any line that does not begin with a bar ends the table, so the next table needs a known
      // heading of its own.
      open = nullptr;
      continue;
    }
    if (open) {
      // The first line after the heading is the rule of dashes; it only sets pastRule, and the
      // rows after it give the terms.
      if (pastRule) open->terms.insert(firstCell(line));
      pastRule = true;
      continue;
    }
    for (const auto& [heading, section] : sections)
      if (firstCell(line) == heading) {
        tables.push_back({command, section, {}});
        // Adding a table may move the earlier ones in memory, so the pointer is taken anew right
        // after each push_back.
        open = &tables.back();
        pastRule = false;
      }
  }
  return tables;
}

const std::vector<std::string> kManuals = {"fotosom", "politon", "riscotom", "assina", "politon-live", "pinoscom", "cascata"};

TEST(Manuals, EachTableListsExactlyWhatItsProgramsHelpLists) {
  for (const std::string& program : kManuals) {
    SCOPED_TRACE(program);
    const fs::path path = kSource / "docs" / (program + ".md");
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    std::set<std::pair<std::string, std::string>> covered;
    for (const Table& table : helpTables(fileText(path), program)) {
      SCOPED_TRACE(table.command + ": " + table.section);
      const std::string help = helpOf(table.command);
      ASSERT_FALSE(help.empty()) << table.command << " --help said nothing";
      // Both sides are sets: the order of the rows does not matter, but a term missing from either
      // side fails.
      EXPECT_EQ(table.terms, cascata::test_support::helpSectionTerms(help, table.section));
      covered.insert({table.command, table.section});
    }
    // And every section of the program's help that a manual keeps has its table.
    const std::string help = helpOf(program);
    // The loop above sees only the tables a manual has; this one finds a section of the help that
    // was left without a table.
    for (const char* section : {"Environment", "Exit status", "Options", "Subcommands"})
      if (!cascata::test_support::helpSectionTerms(help, section).empty()) {
        EXPECT_TRUE(covered.count({program, section})) << "no table of " << section;
      }
  }
}

// GitHub's anchor of a heading: lower case, blanks as hyphens, other punctuation dropped.
std::string anchorOf(const std::string& heading) {
  std::string anchor;
  // The unsigned type matters: std::isalnum and std::tolower are undefined for the negative values
  // that a plain char may hold for bytes above 127.
  for (unsigned char c : heading) {
    if (std::isalnum(c) || c == '-' || c == '_') anchor += static_cast<char>(std::tolower(c));
    else if (c == ' ') anchor += '-';
  }
  return anchor;
}

std::set<std::string> anchorsOf(const std::string& text) {
  std::set<std::string> anchors;
  std::istringstream lines(text);
  std::string line;
  bool inCode = false;
  while (std::getline(lines, line)) {
    // Inside a fenced block a line beginning with # is a shell comment or the like, not a heading.
    if (line.rfind("```", 0) == 0) inCode = !inCode;
    // "## Exit status" is cut after its first blank and gives exit-status. Without a blank, npos +
    // 1 wraps to 0, the whole line is passed on and anchorOf drops the # signs.
    if (!inCode && line.rfind("#", 0) == 0) anchors.insert(anchorOf(trimmed(line.substr(line.find(' ') + 1))));
  }
  return anchors;
}

TEST(Manuals, EveryPictureAndRelativeLinkIsThere) {
  std::vector<fs::path> documents = {kSource / "README.md"};
  for (const fs::directory_entry& entry : fs::directory_iterator(kSource / "docs"))
    if (entry.path().extension() == ".md") documents.push_back(entry.path());
  // Matches the end of a link, "](target)", which a picture shares, so both are checked. Targets
  // with blanks or parentheses do not match.
  const std::regex link(R"(\]\(([^()\s]+)\))");
  int links = 0;
  for (const fs::path& document : documents) {
    SCOPED_TRACE(document.filename().string());
    const std::string text = fileText(document);
    for (std::sregex_iterator found(text.begin(), text.end(), link), end; found != end; ++found) {
      const std::string target = (*found)[1];
      if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) continue;
      ++links;
      const std::size_t hash = target.find('#');
      // "fotosom.md#options" splits into a file and an anchor. "#options" leaves the file empty
      // and means the document itself; without a # the npos takes the whole target.
      const std::string file = target.substr(0, hash);
      const fs::path linked = file.empty() ? document : document.parent_path() / file;
      EXPECT_TRUE(fs::exists(linked)) << target;
      // A missing file has already failed above, and a folder has no headings to look up.
      if (hash != std::string::npos && fs::is_regular_file(linked)) {
        EXPECT_TRUE(anchorsOf(fileText(linked)).count(target.substr(hash + 1))) << target << ": no such heading";
      }
    }
  }
  // Keeps the test from passing when the pattern matches nothing at all.
  EXPECT_GT(links, 0);
}

TEST(Manuals, AHeadingsAnchorIsGitHubs) {
  // The dots and backticks vanish without leaving a hyphen, so mmsstv.ini becomes mmsstvini.
  EXPECT_EQ(anchorOf("What assina guarantees about `mmsstv.ini` and `mmsstv.inb`"),
            "what-assina-guarantees-about-mmsstvini-and-mmsstvinb");
  EXPECT_EQ(anchorOf("Sound card, sound device and extended memory"), "sound-card-sound-device-and-extended-memory");
}

}  // namespace
