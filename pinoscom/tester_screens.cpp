/*
 * Paints the tester's text screens at fixed rows and columns. Nothing is stored here; what passes
 * from one function to the next is the console's cursor and colours, so the order of calls
 * matters. Title, list and count are painted once, the question and fault line may repeat, and the
 * input and output lines are painted over themselves on each pass of the monitor without clearing.
 */
#include "pinoscom/tester_screens.hpp"

#include <array>

namespace cascata::pinoscom {

namespace {
constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kLightGrey = 7;
constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;

// The answer column follows from the question: 38 characters from column 16 leave the cursor at
// 54. A change to its wording has to move this too.
constexpr int kAnswerRow = 13;
constexpr int kAnswerColumn = 54;
constexpr int kFaultRow = 14;
constexpr int kFaultColumn = 16;

void colours(con::Console& console, int foreground, int background) {
  console.setTextColour(foreground);
  console.setTextBackground(background);
}

void writeAt(con::Console& console, int row, int column, const std::string& text) {
  console.setCursor(row, column);
  console.write(text);
}
}  // namespace

void drawTitle(con::Console& console) {
  colours(console, kYellow, kBlue);
  writeAt(console, 1, 15, " Testador de pinos de controle de porta serial ");
  colours(console, kLightRed, kBlack);
  writeAt(console, 2, 17, " Somente funciona em DOS, NAO em Windows ! ");
  console.setTextColour(kLightCyan);
  writeAt(console, 3, 14, "PINOSCOM  by  PX0AAA  -  versao do Cascata, 2026");
  colours(console, kLightGrey, kBlack);
  writeAt(console, 7, 30, "Nr  End.  Porta");
}

// Sets no colours, so it takes the light grey on black that drawTitle leaves. Entry 0 goes on row
// 8 as number 1, entry 3 on row 11 as number 4.
void drawPortList(con::Console& console, const ComBases& bases) {
  for (std::size_t entry = 0; entry < bases.size(); ++entry) {
    console.setCursor(8 + static_cast<int>(entry), 30);
    console.write(std::to_string(entry + 1) + " : " + addressText(bases[entry]));
    console.writeLine(portLabel(bases[entry]));
  }
}

void drawFoundCount(con::Console& console, int found) {
  colours(console, kYellow, kBlack);
  console.setCursor(5, 23);
  console.writeNumber(found);
  writeAt(console, 5, 26, "Portas seriais encontradas:");
}

long askPortNumber(con::Console& console) {
  colours(console, kLightGrey, kBlack);
  // Blanks what an earlier refused answer left in columns 54 to 63. The question is written
  // afterwards so that the cursor ends where typing starts.
  writeAt(console, kAnswerRow, kAnswerColumn, std::string(10, ' '));
  writeAt(console, kAnswerRow, 16, "Entre o numero da porta a ser usada : ");
  return console.readNumber(false);
}

// Continues from wherever the cursor stands after the answer, so it has to come before
// erasePortFault, which moves the cursor.
void showChosenAddress(con::Console& console, std::uint16_t base) { console.writeLine(" = " + addressText(base)); }

namespace {
// The fault line is cut at the page's edge and fills it, so a shorter one leaves nothing behind.
void writeFaultLine(con::Console& console, std::string line) {
  // Both end columns count: on an 80-column page this gives 65 characters, columns 16 to 80.
  line.resize(gfx::Screen::kTextColumns - kFaultColumn + 1, ' ');
  colours(console, kLightRed, kBlack);
  writeAt(console, kFaultRow, kFaultColumn, line);
  colours(console, kLightGrey, kBlack);
}


// In the screens' Portuguese, without accents as every line of them is written.
const char* faultWords(dev::LinkFault fault) {
  switch (fault) {
    case dev::LinkFault::None: return "";
    case dev::LinkFault::NotFound: return "nao encontrada (desconectada?)";
    case dev::LinkFault::NoPermission: return "sem permissao (fora do grupo dialout?)";
    case dev::LinkFault::Busy: return "ocupada (em uso por outro programa)";
    // Shares the general answer after the switch. With no default, a compiler that checks switches
    // can point out an enumerator added later.
    case dev::LinkFault::Failed: break;
  }
  return "nao responde";
}
}  // namespace

void showPortFault(con::Console& console, std::uint16_t base, dev::LinkFault fault) {
  // Drops the label's first three characters; substr throws when there are fewer, so base has to
  // be an address that has a label. choosePort passes found entries only.
  writeFaultLine(console, portLabel(base).substr(3) + " : " + faultWords(fault));
}

void erasePortFault(con::Console& console) { writeFaultLine(console, {}); }

void drawInputLines(con::Console& console, const InputLines& lines) {
  static constexpr std::array<const char*, 4> kLabels = {
      "Entradas : 8 ou 5    CTS =", "           6 ou 6    DSR =", "           9 ou 22    RI =",
      "           1 ou 8    DCD ="};
  // Same order as kLabels, since one index picks both the label and its state.
  const std::array<int, 4> states = {lines.cts, lines.dsr, lines.ri, lines.dcd};
  colours(console, kLightGreen, kBlack);
  for (std::size_t line = 0; line < kLabels.size(); ++line) {
    writeAt(console, 18 + static_cast<int>(line), 15, kLabels[line]);
    // A state is a single digit, so the new one fully covers the last pass's.
    writeAt(console, 18 + static_cast<int>(line), 43, std::to_string(states[line]));
  }
  colours(console, kLightGrey, kBlack);
  writeAt(console, 23, 14, "(pinos de DB9 ou DB25)");
  writeAt(console, 22, 19, " GND : 5 ou 7");
}

void drawOutputLines(con::Console& console, int rts, int dtr) {
  colours(console, kYellow, kBlack);
  // Both labels are 25 characters long with their closing space, so each number lands in column
  // 42.
  writeAt(console, 15, 17, "Saidas : 7 ou 4    RTS = ");
  console.writeNumber(rts);
  writeAt(console, 16, 17, "         4 ou 20   DTR = ");
  console.writeNumber(dtr);
  colours(console, kLightGrey, kBlack);
  writeAt(console, 15, 46, "(tecla R para mudar)");
  writeAt(console, 16, 46, "(tecla D para mudar)");
  writeAt(console, 23, 51, "(Esc. para sair)");
}

void drawFarewell(con::Console& console) {
  console.clearScreen();
  colours(console, kLightGrey, kBlack);
  console.writeLine("PINOSCOM - 73 de PX0AAA !");
}

}  // namespace cascata::pinoscom
