// Turns a program's --help text into its manual page (section 1), so that the page says what
// the help says and nothing else. The help's layout is the suite's own (platform/cli): a first
// paragraph "NAME: purpose", a "Usage:" block, then titled lists whose entries stand two blanks
// in with their meanings at a column of their own, and a closing paragraph.
//
// Usage: cascata_help_to_man VERSION [DROP] < help.txt > program.1
// DROP, when given, is taken out of the text wherever it stands (a staging folder of `make
// install` with DESTDIR, which the installed system does not have).
#include <cctype>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Text as roff shows it literally: backslashes and minus signs escaped, no line taken for a
// request.
std::string roffText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

using Block = std::vector<std::string>;

std::vector<Block> blocksOf(std::istream& in) {
  std::vector<Block> blocks(1);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) {
      if (!blocks.back().empty()) blocks.emplace_back();
    } else {
      blocks.back().push_back(line);
    }
  }
  if (blocks.back().empty()) blocks.pop_back();
  return blocks;
}

std::string joined(const Block& block, std::size_t from = 0) {
  std::string text;
  for (std::size_t i = from; i < block.size(); ++i) text += (text.empty() ? "" : " ") + trimmed(block[i]);
  return text;
}

void writeList(const Block& block, std::ostream& out) {
  for (std::size_t i = 1; i < block.size(); ++i) {
    const std::string& line = block[i];
    const bool entry = line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ';
    if (!entry) {
      out << roffText(trimmed(line)) << "\n";
      continue;
    }
    const std::size_t gap = line.find("  ", 2);
    out << ".TP\n.B " << roffText(trimmed(line.substr(0, gap))) << "\n";
    if (gap != std::string::npos) out << roffText(trimmed(line.substr(gap))) << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: cascata_help_to_man VERSION [DROP] < help.txt > program.1\n";
    return 2;
  }
  std::stringstream whole;
  whole << std::cin.rdbuf();
  std::string text = whole.str();
  if (argc == 3) replaceAll(text, argv[2], "");
  std::istringstream in(text);
  const std::vector<Block> blocks = blocksOf(in);
  if (blocks.empty()) {
    std::cerr << "cascata_help_to_man: no help text\n";
    return 1;
  }
  const std::string first = joined(blocks.front());
  const std::size_t colon = first.find(": ");
  if (colon == std::string::npos) {
    std::cerr << "cascata_help_to_man: the help does not start with \"NAME: purpose\"\n";
    return 1;
  }
  const std::string name = first.substr(0, colon);
  std::cout << ".TH " << upper(name) << " 1 \"\" \"Cascata " << argv[1] << "\" \"User Commands\"\n";
  std::cout << ".SH NAME\n" << roffText(name) << " \\- " << roffText(first.substr(colon + 2)) << "\n";
  for (std::size_t b = 1; b < blocks.size(); ++b) {
    const Block& block = blocks[b];
    const std::string& head = block.front();
    if (head.rfind("Usage: ", 0) == 0) {
      std::cout << ".SH SYNOPSIS\n.nf\n";
      for (std::size_t i = 0; i < block.size(); ++i)
        std::cout << roffText(trimmed(i == 0 ? head.substr(7) : block[i])) << "\n";
      std::cout << ".fi\n";
    } else if (head.back() == ':' && head.find(' ') == head.rfind(' ') && head[0] != ' ') {
      std::cout << ".SH " << upper(head.substr(0, head.size() - 1)) << "\n";
      writeList(block, std::cout);
    } else {
      std::cout << ".SH \"SEE ALSO\"\n" << roffText(joined(block)) << "\n";
    }
  }
  return 0;
}
