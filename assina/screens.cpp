/*
 * Draws the program's screens at fixed pixel positions inside a frame of four boxes. The title
 * screen fills all four; later screens clear and reuse the right-hand boxes, and the left ones
 * stay as they are. The order of calls matters, since several functions draw without clearing and
 * count on an earlier one having blacked out their area. The lower right box is also working data:
 * the call sign drawn there is read back from the screen by readIdPicture to make the sound.
 */
#include "assina/screens.hpp"

#include <string>

#include "assina/id_picture.hpp"
#include "assina/station_settings.hpp"
#include "platform/graphics/graphics.hpp"

namespace cascata::assina {

namespace {

using gfx::FontId;

// Corners as x1, y1, x2, y2: the screen's edge first, then the four inner boxes. The areas cleared
// elsewhere start two pixels inside these outlines, as 262..607 does within 260..609, so changing
// a box means changing those numbers too.
constexpr int kBoxes[][4] = {
    {0, 0, 639, 479}, {30, 30, 230, 210}, {260, 30, 609, 210}, {30, 250, 230, 449}, {260, 250, 609, 449}};
constexpr char kPrompt[] = "<Enter> : continuar.    <Esc> : sair.";
constexpr char kPressToLeave[] = "Aperte uma tecla para sair.";

// Sets colour and font on every call, so no line depends on what was drawn before it, such as the
// larger font left behind by drawBoldCallSign.
void text(gfx::Graphics& graphics, int x, int y, int colour, FontId font, int size, std::string_view line) {
  graphics.setColour(colour);
  graphics.setTextStyle(font, gfx::TextDirection::Horizontal, size);
  graphics.outTextAt(x, y, line);
}

// Fills with colour 0, which readIdPicture counts as unlit.
void clearBox(gfx::Graphics& graphics, int x1, int y1, int x2, int y2) {
  graphics.setFillStyle(gfx::FillPattern::Solid, 0);
  graphics.bar(x1, y1, x2, y2);
}

void drawBoxes(gfx::Graphics& graphics) {
  graphics.setColour(7);
  for (const auto& [x1, y1, x2, y2] : kBoxes) graphics.rectangle(x1, y1, x2, y2);
}

// The fill starts at (1, 1), between the screen's edge and the inner boxes, and stops at outlines
// of colour 7. The outlines must therefore be drawn first, in that colour, and closed; the insides
// of the four boxes stay black.
void drawFrame(gfx::Graphics& graphics) {
  graphics.clear();
  drawBoxes(graphics);
  graphics.setFillStyle(gfx::FillPattern::Solid, 8);
  graphics.floodFill(1, 1, 7);
  drawBoxes(graphics);
}

void drawTitleTexts(gfx::Graphics& graphics) {
  constexpr char kBanner[] = "ASSINA           by  PX0AAA";
  // The banner is drawn twice, the grey copy one pixel right of and below the white one, so that
  // white shows only along its upper left edges.
  text(graphics, 106, 223, 15, FontId::Bitmap8x8, 2, kBanner);
  text(graphics, 107, 224, 7, FontId::Bitmap8x8, 2, kBanner);
  text(graphics, 60, 90, 10, FontId::Bitmap8x8, 2, "by PX0AAA");
  text(graphics, 105, 60, 10, FontId::Bitmap8x8, 2, "ASSINA");
  text(graphics, 60, 150, 10, FontId::Small, 4, "Identifier for the MMSSTV ");
  text(graphics, 35, 170, 10, FontId::Small, 4, " Waterfall in FM demodulator mode");
  text(graphics, 90, 390, 14, FontId::Small, 4, "Projeto Cascata");
  text(graphics, 60, 410, 14, FontId::Small, 4, "software livre");
  text(graphics, 50, 270, 14, FontId::Small, 4, "Versao   V 0.01   05/08/2002");
  text(graphics, 50, 290, 14, FontId::Small, 4, " Autor : EQUIPE DO CASCATA");
}

void drawExplanation(gfx::Graphics& graphics) {
  constexpr const char* kLines[] = {"Permite criar um arquivo de audio : assinat.mmv.",
                                    "Este arquivo, ao ser reproduzido automaticamente",
                                    "pelo MMSSTV ao final da transmissao de uma imagem,",
                                    "faz aparecer o prefixo identificador do emissor",
                                    "no waterfall de quem esta recebendo a imagem.",
                                    "* IMPORTANTE :",
                                    "Este programa deve estar na mesma pasta do MMSSTV,",
                                    "e fara automaticamente o setup do MMSSTV para",
                                    "funcionar corretamente na transmissao e na recepcao,",
                                    "como indicado abaixo."};
  int y = 40;
  for (const char* line : kLines) {
    text(graphics, 280, y, 15, FontId::Small, 4, line);
    y += 15;
  }
}

void drawReceiverSettings(gfx::Graphics& graphics) {
  text(graphics, 280, 430, 13, FontId::Bitmap8x8, 1, kPrompt);
  text(graphics, 280, 270, 11, FontId::Small, 4, "IMPORTANTE : o waterfall de quem esta recebendo");
  text(graphics, 280, 285, 11, FontId::Small, 4, "deve ser configurado em View :");
  text(graphics, 280, 300, 15, FontId::Small, 4, "Spectral display = FM demodulator");
  text(graphics, 280, 315, 15, FontId::Small, 4, "Spectral dispaly range = 2kHz (ou outro)");
  text(graphics, 280, 330, 15, FontId::Small, 4, "Spectral trail = OFF ");
  text(graphics, 280, 345, 15, FontId::Small, 4, "Spectral sensitivity = Higher 1");
  text(graphics, 280, 360, 15, FontId::Small, 4, "Spectral response = Fast");
  text(graphics, 280, 380, 7, FontId::Small, 4, "Obs : O arquivo mmv sera gerado com taxa de 11025 a/s,");
  text(graphics, 280, 395, 7, FontId::Small, 4, "com volume igual ao ajustado em digital output,");
  text(graphics, 280, 410, 7, FontId::Small, 4, "e com o prefixo informado no setup do MMSSTV.");
}

// Fits under the heading that showCreatingHeading leaves at y = 265. From x = 275 to the border at
// 609 there is room for 41 characters of 8 pixels; a longer message would run across it.
void checkLines(gfx::Graphics& graphics, std::string_view first, std::string_view second) {
  text(graphics, 275, 325, 13, FontId::Bitmap8x8, 1, first);
  text(graphics, 275, 355, 13, FontId::Bitmap8x8, 1, second);
  text(graphics, 275, 385, 13, FontId::Bitmap8x8, 1, kPressToLeave);
}

std::string quoted(std::string_view what) { return "\"" + std::string(what) + "\""; }

}  // namespace

void drawTitleScreen(gfx::Graphics& graphics) {
  drawFrame(graphics);
  drawTitleTexts(graphics);
  drawExplanation(graphics);
  drawReceiverSettings(graphics);
}

void showSettingsMissing(gfx::Graphics& graphics) {
  clearBox(graphics, 262, 32, 607, 208);
  clearBox(graphics, 262, 252, 607, 447);
  text(graphics, 280, 50, 13, FontId::Bitmap8x8, 1, "ERRO !...");
  text(graphics, 280, 85, 11, FontId::Bitmap8x8, 1, "Este programa, ASSINA.EXE, somente");
  text(graphics, 280, 100, 11, FontId::Bitmap8x8, 1, "funciona se estiver na mesma pasta");
  text(graphics, 280, 115, 11, FontId::Bitmap8x8, 1, "(diretorio) do MMSSTV.EXE !");
  text(graphics, 280, 130, 11, FontId::Bitmap8x8, 1, "Saia, copie-o para o lugar correto");
  text(graphics, 280, 145, 11, FontId::Bitmap8x8, 1, "e execute-o de novo.");
  text(graphics, 280, 180, 12, FontId::Bitmap8x8, 1, "Aperte qualquer tecla para sair ...");
}

// Clearing the lower box also wipes the call sign, so the picture can no longer be read from the
// screen after this; the caller has to stop here.
void showMmsstvRunning(gfx::Graphics& graphics) {
  clearBox(graphics, 262, 32, 607, 208);
  clearBox(graphics, 262, 252, 607, 447);
  text(graphics, 280, 50, 13, FontId::Bitmap8x8, 1, "ATENCAO !...");
  text(graphics, 280, 85, 11, FontId::Bitmap8x8, 1, "O MMSSTV esta aberto. Ele grava o seu");
  text(graphics, 280, 100, 11, FontId::Bitmap8x8, 1, "setup quando e fechado, e apagaria o");
  text(graphics, 280, 115, 11, FontId::Bitmap8x8, 1, "que este programa alterasse.");
  text(graphics, 280, 130, 11, FontId::Bitmap8x8, 1, "Feche o MMSSTV e execute-o de novo.");
  text(graphics, 280, 145, 11, FontId::Bitmap8x8, 1, "Nada foi alterado.");
  text(graphics, 280, 180, 12, FontId::Bitmap8x8, 1, "Aperte qualquer tecla para sair ...");
}

// Must come before showStationValues, which clears nothing itself: the title screen's text would
// otherwise remain under the call sign and be read as lit pixels. The heading, 8 pixels high from
// y = 265, ends above the picture's top row at 295.
void showCreatingHeading(gfx::Graphics& graphics) {
  clearBox(graphics, 262, 252, 607, 447);
  text(graphics, 275, 265, 15, FontId::Bitmap8x8, 1, "Criando o arquivo assinat.mmv para: ");
}

void showSettingsProblem(gfx::Graphics& graphics, const SettingsProblem& problem) {
  using Kind = SettingsProblem::Kind;
  switch (problem.kind) {
    case Kind::LevelTooLow:
      return checkLines(graphics, "O \"digital output level\" do MMSSTV", "esta muito baixo! Verifique no Setup TX.");
    case Kind::EmptyCallSign:
      return checkLines(graphics, "Nao ha registro do seu indicativo !.", "Informe-o no setup do MMSSTV.");
    case Kind::LevelUnreadable:
      return checkLines(graphics, "O \"digital output level\" do MMSSTV", "nao e um numero. Verifique no Setup TX.");
    case Kind::MissingKey:
      return checkLines(graphics, "Nao achei " + quoted(problem.what) + " no mmsstv.ini.",
                        "Verifique o setup do MMSSTV.");
    case Kind::EmptyValue:
      return checkLines(graphics, "Valor vazio: " + quoted(problem.what) + " no mmsstv.ini.",
                        "Verifique o setup do MMSSTV.");
    case Kind::ValueTooLong:
      return checkLines(graphics, "Valor longo demais: " + quoted(problem.what), "no mmsstv.ini. Verifique o setup.");
    case Kind::FolderUnknown:
      return checkLines(graphics, "Nao achei a pasta History do MMSSTV", "no mmsstv.ini. Verifique o setup.");
    case Kind::FileTooLarge:
      // The limit is taken from the constant, so the message follows any change to the buffer's
      // capacity.
      return checkLines(graphics, "O mmsstv.ini e grande demais para",
                        "ser ajustado (ate " + std::to_string(kSettingsCapacityBytes) + " bytes).");
  }
}

// The level and the prompt start at y = 365 and 425, below the picture's last line at 324.
// Anything drawn within x 341..510 and y 295..324 would become part of the sound.
void showStationValues(gfx::Graphics& graphics, std::string_view callSign, std::uint16_t outputLevel) {
  drawBoldCallSign(graphics, callSign);
  text(graphics, 275, 365, 7, FontId::Bitmap8x8, 1,
       "Dig. out. level = " + std::to_string(levelOnScale(outputLevel)) + " (escala de 0 a 16)");
  text(graphics, 275, 425, 13, FontId::Bitmap8x8, 1, kPrompt);
}

void showWorking(gfx::Graphics& graphics) {
  // Starts at y = 330 to spare the call sign, whose picture ends at 324: writeFiles reads it from
  // the screen right after this call.
  clearBox(graphics, 262, 330, 607, 447);
  text(graphics, 275, 365, 11, FontId::Bitmap8x8, 1, "Ajustando o nivel e gravando ...");
}

// Needs no clearing, because showWorking has already emptied the box from y = 330 down and its own
// line at 365 lies above these three.
void showResult(gfx::Graphics& graphics) {
  text(graphics, 275, 385, 14, FontId::Bitmap8x8, 1, "OK : assinat.mmv gerado e Setup ajustado.");
  text(graphics, 275, 405, 14, FontId::Bitmap8x8, 1, "Feito backup do mmsstv.ini em mmsstv.inb");
  text(graphics, 275, 425, 13, FontId::Bitmap8x8, 1, kPressToLeave);
}

}  // namespace cascata::assina
