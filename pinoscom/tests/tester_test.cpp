/*
 * Drives runTester with scripted keys against registers held in memory, then checks the final
 * screen page, the exit status or the port accesses. The runs go through runWith, which copies the
 * page into strings and attribute bytes before its session ends. A FakePorts outlives a run, so
 * register values, faults and logs carry over when a test runs the tester again on the same ports.
 * The cases go from the port list through the choice of a port to the line monitor, whose fixture
 * answers the port question first.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pinoscom/port_table.hpp"
#include "pinoscom/tester.hpp"
#include "platform/host/headless/headless_backend.hpp"
#include "platform/host/headless/headless_session.hpp"

namespace cascata::pinoscom {
namespace {

// Registers that keep what is written, a table, and host faults, with every access logged.
class FakePorts final : public PortIo {
 public:
  ComBases bases{};
  std::map<std::uint16_t, std::uint8_t> registers;
  std::map<std::uint16_t, dev::LinkFault> faults;
  std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
  std::vector<std::uint16_t> used;

  std::array<std::uint16_t, 4> readComBases() override { return bases; }
  // A register never set reads as 0, since operator[] inserts a zero, so a test sets up just the
  // ports it needs.
  std::uint8_t readPort(std::uint16_t port) override { return registers[port]; }
  void writePort(std::uint16_t port, std::uint8_t value) override {
    registers[port] = value;
    writes.emplace_back(port, value);
  }
  dev::LinkFault usePort(std::uint16_t base) override {
    used.push_back(base);
    // A base with no fault entered gets the enum's zero value, on which the port choice goes
    // ahead.
    return faults[base];
  }
};

struct TesterRun {
  int status;
  std::vector<std::string> rows;  // the page as the run left it, rows 1..25 trimmed, [0] unused
  // Indexed by screen row like rows, but untrimmed and with columns from 0: [1][14] is row 1,
  // column 15.
  std::vector<std::vector<std::uint8_t>> attributes;
};

// Runs the tester on the fake ports. A script that ends while the monitor polls leaves the
// page of its last pass (status 99).
TesterRun runWith(FakePorts& ports, const std::string& script) {
  host::HeadlessSession session(script, "pinoscom");
  // Both lists start with an empty element, so that cell row 0, screen row 1, lands at index 1.
  TesterRun run{session.run([&](Pc& pc) { runTester(pc.console, ports); }), {""}, {{}}};
  const gfx::Screen& screen = session.pc().screen;
  for (int row = 0; row < gfx::Screen::kTextRows; ++row) {
    std::string text;
    std::vector<std::uint8_t> attributes;
    for (int column = 0; column < gfx::Screen::kTextColumns; ++column) {
      text += static_cast<char>(screen.cell(row, column).character);
      attributes.push_back(screen.cell(row, column).attribute);
    }
    // In a blank row the search gives npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    run.rows.push_back(text);
    run.attributes.push_back(attributes);
  }
  return run;
}

// The rest of a row from a column counted from 1. Past the end of the trimmed text substr throws,
// so a row that is too short fails the test instead of comparing as empty.
std::string at(const TesterRun& run, int row, int column) { return run.rows[row].substr(column - 1); }

// Expecting this status also shows that the tester was still asking or polling when the keys ran
// out.
constexpr int kScriptEnded = host::HeadlessBackend::kScriptEndedStatus;

TEST(PortList, StandardTableShowsLabelsAndTakesOnlyFoundRows) {
  FakePorts ports;
  ports.bases = {0x3F8, 0x2F8, 0, 0};
  // Two entries are found, so answer 3 brings the question back and answer 2 takes 2F8.
  TesterRun run = runWith(ports, "type 3\nkey Enter\ntype 2\nkey Enter\n");
  EXPECT_EQ(at(run, 1, 15), " Testador de pinos de controle de porta serial");
  EXPECT_EQ(run.attributes[1][14], 0x1E);  // yellow on blue
  EXPECT_EQ(at(run, 2, 17), " Somente funciona em DOS, NAO em Windows !");
  EXPECT_EQ(run.attributes[2][16], 0x0C);
  EXPECT_EQ(at(run, 5, 23), " 2 Portas seriais encontradas:");
  EXPECT_EQ(at(run, 7, 30), "Nr  End.  Porta");
  EXPECT_EQ(at(run, 8, 30), "1 : 3F8 = Com 1");
  EXPECT_EQ(at(run, 9, 30), "2 : 2F8 = Com 2");
  EXPECT_EQ(at(run, 10, 30), "3 : 0     -----");
  EXPECT_EQ(at(run, 11, 30), "4 : 0     -----");
  EXPECT_EQ(at(run, 13, 16), "Entre o numero da porta a ser usada : 2 = 2F8");
  EXPECT_EQ(ports.used, std::vector<std::uint16_t>{0x2F8});  // 3 was refused without a look
  EXPECT_EQ(run.status, kScriptEnded);
}

TEST(PortList, LabelsFollowTheAddressNotThePosition) {
  struct Case {
    ComBases bases;
    std::vector<std::string> rows;
    int found;
  };
  // 3E0, FFFF and 1 are nonzero but match no known port: they are listed without a label and left
  // out of the count, which gives 3 and 1.
  const std::vector<Case> cases = {
      {{0x2F8, 0x3E0, 0x2E8, 0x3E8}, {"1 : 2F8 = Com 2", "2 : 3E0", "3 : 2E8 = Com 4", "4 : 3E8 = Com 3"}, 3},
      {{0xFFFF, 0x3F8, 0, 0x1}, {"1 : FFFF", "2 : 3F8 = Com 1", "3 : 0     -----", "4 : 1"}, 1},
  };
  for (const Case& c : cases) {
    FakePorts ports;
    ports.bases = c.bases;
    TesterRun run = runWith(ports, "");
    for (int row = 0; row < 4; ++row) EXPECT_EQ(at(run, 8 + row, 30), c.rows[row]);
    EXPECT_EQ(foundCount(c.bases), c.found);
  }
}

TEST(PortChoice, AnswerNTakesTheNthFoundRow) {
  // Rows without a known address are skipped in the counting: answer 1 is index 1, 3F8, and answer
  // 2 is index 3, 2E8. There is no third.
  const ComBases bases = {0, 0x3F8, 0xFFFF, 0x2E8};
  EXPECT_EQ(foundEntry(bases, 1), 1);
  EXPECT_EQ(foundEntry(bases, 2), 3);
  // A number past 32 bits must not wrap around to a row; Windows has only 32 bits in a long.
  std::vector<long> refused = {-1, 3, 4, std::numeric_limits<long>::max()};
  // 4294967297 is 2^32 + 1, which cut to 32 bits would be 1, a valid answer.
  if constexpr (sizeof(long) > 4) refused.push_back(static_cast<long>(4294967297LL));
  for (long n : refused) EXPECT_EQ(foundEntry(bases, n), std::nullopt) << n;

  FakePorts ports;
  ports.bases = bases;
  runWith(ports, "type 1\nkey Enter\n");
  EXPECT_EQ(ports.used, std::vector<std::uint16_t>{0x3F8});
}

TEST(PortChoice, NumbersOutOfRangeAndNoPortAtAllAreAskedAgain) {
  FakePorts ports;
  ports.bases = {0x3F8, 0, 0, 0};
  // The second number exceeds even 64 bits. Each refused answer is erased, so the question stands
  // bare at the end.
  TesterRun run = runWith(ports, "type 4294967297\nkey Enter\ntype 99999999999999999999\nkey Enter\ntype -1\nkey Enter\n");
  EXPECT_TRUE(ports.used.empty());
  EXPECT_EQ(at(run, 13, 16), "Entre o numero da porta a ser usada :");
  EXPECT_EQ(run.status, kScriptEnded);

  // With a table of zeros even answer 1 names no row.
  FakePorts none;
  runWith(none, "type 1\nkey Enter\n");
  EXPECT_TRUE(none.used.empty());
}

TEST(PortChoice, ZeroEndsWithAClearPage) {
  FakePorts ports;
  ports.bases = {0x3F8, 0x2F8, 0, 0};
  TesterRun run = runWith(ports, "type 0\nkey Enter\n");
  EXPECT_EQ(run.status, 0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(run.rows[row], "");
  EXPECT_TRUE(ports.used.empty());
  EXPECT_TRUE(ports.writes.empty());
}

TEST(PortChoice, APortThatCannotBeOpenedShowsWhyAndIsNotMonitored) {
  FakePorts ports;
  ports.bases = {0x3F8, 0x2F8, 0, 0};
  // Said in the Portuguese of the rest of the screen.
  const std::pair<dev::LinkFault, const char*> faults[] = {
      {dev::LinkFault::NotFound, "Com 1 : nao encontrada (desconectada?)"},
      {dev::LinkFault::NoPermission, "Com 1 : sem permissao (fora do grupo dialout?)"},
      {dev::LinkFault::Busy, "Com 1 : ocupada (em uso por outro programa)"},
      {dev::LinkFault::Failed, "Com 1 : nao responde"},
  };
  for (const auto& [fault, line] : faults) {
    ports.faults[0x3F8] = fault;
    // The script ends back at the question, with the reason still on row 14.
    TesterRun refused = runWith(ports, "type 1\nkey Enter\n");
    EXPECT_EQ(at(refused, 14, 16), line);
    EXPECT_EQ(refused.attributes[14][15], 0x0C);
    EXPECT_EQ(at(refused, 15, 1), "");  // no line states shown
  }

  // Com 1 still has the last fault of the loop, so the first answer puts a reason on row 14 and
  // the second, accepted, must erase it.
  TesterRun taken = runWith(ports, "type 1\nkey Enter\ntype 2\nkey Enter\n");
  EXPECT_EQ(taken.rows[14], "");
  EXPECT_EQ(at(taken, 13, 16), "Entre o numero da porta a ser usada : 2 = 2F8");
  EXPECT_NE(taken.rows[15], "");
}

// Monitors Com 2 at 2F8, whose modem control register is 2FC and modem status register 2FE, base
// plus 4 and plus 6.
class Monitor : public ::testing::Test {
 protected:
  Monitor() {
    ports.bases = {0x3F8, 0x2F8, 0, 0};
    ports.registers[0x2FC] = 0x08;  // OUT2, as a BIOS leaves it
  }
  // Answers the port question with 2 first, so that the keys given reach the monitor.
  TesterRun monitor(const std::string& keys) { return runWith(ports, "type 2\nkey Enter\n" + keys); }
  // The values in the order written, over all runs on these ports; a write to another register
  // fails the test.
  std::vector<std::uint8_t> modemControlWrites() const {
    std::vector<std::uint8_t> values;
    for (auto [port, value] : ports.writes) {
      EXPECT_EQ(port, 0x2FC);
      values.push_back(value);
    }
    return values;
  }
  FakePorts ports;
};

TEST_F(Monitor, ShowsTheLinesWithTheirPins) {
  ports.registers[0x2FE] = 0x10;  // CTS alone
  TesterRun run = monitor("");
  EXPECT_EQ(at(run, 15, 17), "Saidas : 7 ou 4    RTS =  0  (tecla R para mudar)");
  EXPECT_EQ(at(run, 16, 17), "         4 ou 20   DTR =  0  (tecla D para mudar)");
  EXPECT_EQ(at(run, 18, 15), "Entradas : 8 ou 5    CTS =  1");
  EXPECT_EQ(at(run, 19, 15), "           6 ou 6    DSR =  0");
  EXPECT_EQ(at(run, 20, 15), "           9 ou 22    RI =  0");
  EXPECT_EQ(at(run, 21, 15), "           1 ou 8    DCD =  0");
  EXPECT_EQ(at(run, 22, 19), " GND : 5 ou 7");
  EXPECT_EQ(at(run, 23, 14), "(pinos de DB9 ou DB25)" + std::string(15, ' ') + "(Esc. para sair)");
  EXPECT_EQ(run.attributes[15][16], 0x0E);
  EXPECT_EQ(run.attributes[18][42], 0x0A);
  EXPECT_EQ(run.attributes[23][50], 0x07);
}

TEST_F(Monitor, EachInputLineShowsAsItsOwnDigit) {
  // The digits run CTS, DSR, RI, DCD, status bits 4 to 7. The low four bits flag changes, so 0F
  // shows no line raised.
  const std::vector<std::pair<std::uint8_t, std::string>> cases = {
      {0x20, "0100"}, {0x40, "0010"}, {0x80, "0001"}, {0xFF, "1111"}, {0x0F, "0000"}};
  for (const auto& [status, digits] : cases) {
    ports.registers[0x2FE] = status;
    TesterRun run = monitor("");
    std::string shown;
    for (int row = 18; row <= 21; ++row) shown += run.rows[row][42];
    EXPECT_EQ(shown, digits) << int(status);
  }
}

TEST_F(Monitor, RAndDInvertTheirLineAndLeaveTheOtherBitsAlone) {
  ports.registers[0x2FC] = 0x0C;  // OUT1 and OUT2
  TesterRun run = monitor("key R\nkey r\nkey d\n");
  // From 0C, R flips bit 1 to give 0E, r flips it back to 0C, and d flips bit 0 to give 0D.
  EXPECT_EQ(modemControlWrites(), (std::vector<std::uint8_t>{0x0E, 0x0C, 0x0D}));
  EXPECT_EQ(run.rows[15][42], '0');
  EXPECT_EQ(run.rows[16][42], '1');
  // This run starts from the 0D that the first one left, so D lowers DTR again.
  run = monitor("key D\n");
  EXPECT_EQ(ports.registers[0x2FC], 0x0C);
  EXPECT_EQ(run.rows[16][42], '0');
}

TEST_F(Monitor, OtherKeysAndSpecialKeysDoNothing) {
  // Ins and F10 end in the scan codes of R and D.
  Monitor::monitor("key Ins\nkey F10\nkey x\nkey Enter\nkey Space\nkey Up\ntype 0123\n");
  // An empty log also means that opening the monitor leaves the register untouched.
  EXPECT_TRUE(ports.writes.empty());
}

TEST_F(Monitor, EscEndsWithTheCreditsAndTheLinesLeftAsTheyAre) {
  TesterRun run = monitor("key r\nkey Esc\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.rows[1], "PINOSCOM - 73 de PX0AAA !");
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(run.rows[row], "");
  // 08 with RTS, bit 1, raised is 0A: Esc does not put the earlier value back.
  EXPECT_EQ(ports.registers[0x2FC], 0x0A);
}

}  // namespace
}  // namespace cascata::pinoscom
