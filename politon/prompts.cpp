/*
 * Holds the text-mode dialogue: it turns the title's key into an Output, writes the help and
 * notices, and reads the file name and the three lines. A user who leaves is reported by value, as
 * nullopt or an empty string; ending the program is left to the caller. Each function that writes
 * sets its own colour before its text and does not set it back.
 */
#include "politon/prompts.hpp"

#include "platform/console/console.hpp"

namespace cascata::politon {

namespace {
constexpr int kLightGreen = 10;
constexpr int kYellow = 14;
constexpr int kWhite = 15;
}  // namespace

// The key is compared as a character, so the digit 1 is code 49, not 1. A key outside 1 to 3 gives
// nullopt, which showTitle takes as leaving.
std::optional<Output> outputForKey(std::uint8_t key) {
  switch (key) {
    case '1': return Output::Playback;
    case '2': return Output::WavFile;
    case '3': return Output::MmvFile;
    default: return std::nullopt;
  }
}

void writeHelp(con::Console& console, const std::string& credits) {
  console.writeLine();
  console.setTextColour(kLightGreen);
  console.writeLine("  POLITON e um novo modo de texto multi-tons para o espectrograma vertical");
  console.writeLine("  ou \"waterfall\", apenas para experiencias ou curiosidade tecnica!.");
  console.writeLine("  O nome junta POLI (muitos) e TON (tom): cada letra e feita de muitos tons");
  console.writeLine("  que soam juntos, um em cada coluna de frequencia entre 1000 e 2400 Hz.");
  console.writeLine();
  console.writeLine("  Autor : " + credits + " - PX0AAA - 2001/2026");
  console.writeLine();
  console.writeLine("  Codigo aberto, com manual e exemplos no arquivo README.md do Cascata.");
  console.writeLine();
  console.writeLine("  Obs.: MMSSTV setup: FFT : Trail = Off, sens.= Medium1 e resp. = fast.");
  console.writeLine();
}

void writeChoice(con::Console& console, Output output) {
  console.setTextColour(kYellow);
  switch (output) {
    case Output::Playback: console.writeLine("  O programa vai gerar o som diretamente na placa de som."); break;
    case Output::WavFile: console.writeLine("  O programa vai gerar um arquivo.wav (formato WAVE)."); break;
    case Output::MmvFile:
      console.writeLine("  O programa vai gerar um arquivo.mmv que pode ser reproduzido com o MMSSTV.");
      break;
  }
}

void writeFarewell(con::Console& console) {
  console.setTextColour(kYellow);
  console.writeLine("  73 de PX0AAA !");
}

std::string askFileName(con::Console& console) {
  console.writeLine();
  console.writeLine();
  console.setTextColour(kWhite);
  console.write("  Entre o nome do arquivo (8 car. max. e sem .extensao) : ");
  std::string name = console.readLine(kFileNameChars);
  // Blanks alone are no name: they would write "   .wav".
  if (name.find_first_not_of(' ') == std::string::npos) name.clear();
  // Only a real name gets the spacing line; after an empty one the caller clears the screen.
  if (!name.empty()) console.writeLine();
  return name;
}

std::optional<TextLines> askTextLines(con::Console& console) {
  console.writeLine();
  console.setTextColour(kWhite);
  console.writeLine("  Digite agora o texto a ser transformado em POLITON :");
  console.writeLine();
  // Each prompt below is 42 characters long, so the ten underscores stand exactly over the ten
  // input columns.
  console.writeLine(std::string(42, ' ') + std::string(10, '_'));
  TextLines lines;
  const char* const prompts[] = {"  Digite a 1a linha (max. 10 caracteres) :", "  Digite a 2a linha (max. 10 caracteres) :",
                                 "  Digite a 3a linha (max. 10 caracteres) :"};
  for (int i = 0; i < 3; ++i) {
    console.write(prompts[i]);
    lines[i] = console.readLine(kLineChars);
    // Only the first line can end the dialogue; an empty second or third line is kept as it is.
    if (i == 0 && lines[0].empty()) return std::nullopt;
  }
  return lines;
}

}  // namespace cascata::politon
