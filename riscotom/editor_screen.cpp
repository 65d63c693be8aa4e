/*
 * Draws the fixed parts of the editor's screen, placing buttons and frames from one table of
 * rectangles. Fonts, fills and colours stay set in the graphics object between calls, so each
 * routine sets what it needs before drawing. The frames come before the buttons, since their flood
 * fill paints over what lies outside them. Help texts are built as lists of lines and drawn by
 * writeHelpLines, which erases nothing, so clearHelpArea goes first when old text must disappear.
 */
#include "riscotom/editor_screen.hpp"

#include "platform/graphics/text_fit.hpp"
#include "platform/pc.hpp"
#include "riscotom/palette.hpp"

namespace cascata::riscotom {

namespace {

// Buttons are 25 pixels high and 36 apart: button 1 spans y 30 to 54, button 12 spans y 426 to
// 450.
constexpr ScreenRect button(int i) {
  return {480, 619, static_cast<std::uint16_t>(30 + 36 * (i - 1)), static_cast<std::uint16_t>(54 + 36 * (i - 1))};
}

// Indexed by the button number itself, so entry 0 is a filler; kScreenAreas is indexed by the
// number less one.
constexpr std::array<std::string_view, kButtonCount + 1> kLabels = {
    "",           "Sobre...",       "Desenhar",        "Selecionar",   "Copiar",       "Recortar",     "Apagar tudo !",
    "Ajuda ",     "Gerar arquivos", "Carregar bitmap", "Copiar texto", "Apagar texto", "Sair !  <ESC>"};

// The same rectangle as the kHelpArea entry of kScreenAreas; the two must change together, or the
// cleared area and its frame part ways.
constexpr int kHelpLeftX = 20, kHelpRightX = 330, kHelpTopY = 360, kHelpBottomY = 450;
constexpr int kHelpTextX = 24;

// Help lines and the title change the text style, so labels set it again each time.
void labelStyle(gfx::Graphics& graphics) {
  graphics.setTextStyle(gfx::FontId::Triplex, gfx::TextDirection::Horizontal, 1);
}

// Light edges on two sides and dark on the others make the button stand out or sink in.
void drawEdges(gfx::Graphics& graphics, const ScreenRect& area, int topLeftColour, int bottomRightColour) {
  // The edges lie one pixel outside the area, so the fill of the button's face, drawn later,
  // leaves them standing.
  const int left = area.leftX - 1, right = area.rightX + 1, top = area.topY - 1, bottom = area.bottomY + 1;
  graphics.setColour(topLeftColour);
  graphics.line(left, top, right, top);
  graphics.line(left, top, left, bottom);
  graphics.setColour(bottomRightColour);
  graphics.line(left, bottom, right, bottom);
  graphics.line(right, top, right, bottom);
}

}  // namespace

// Each entry holds left, right, top and bottom, in that order. The entries must follow the
// numbering of the button and area constants.
const std::array<ScreenRect, 16> kScreenAreas = {
    button(1), button(2), button(3),  button(4),  button(5),  button(6),         button(7),         button(8),
    button(9), button(10), button(11), button(12), {20, 460, 30, 340}, {20, 330, 360, 450}, {350, 460, 360, 450},
    {0, 0, 0, 0}};

// Draws over what is there and leaves the small font set. The style is set once for all lines and
// the colour for each, so a line can be added to a text already on show.
void writeHelpLines(gfx::Graphics& graphics, std::span<const HelpLine> lines) {
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 4);
  for (const HelpLine& line : lines) {
    graphics.setColour(line.colour);
    graphics.outTextAt(line.x, line.y, line.text);
  }
}

// The bar reaches the border pixels of the area too, so it covers the frame line that drawFrames
// put there.
void clearHelpArea(gfx::Graphics& graphics) {
  graphics.setFillStyle(gfx::FillPattern::Interleave, kBlue);
  graphics.bar(kHelpLeftX, kHelpTopY, kHelpRightX, kHelpBottomY);
}

void drawFrames(gfx::Graphics& graphics) {
  graphics.setColour(kDarkGrey);
  for (int area : {kDrawingArea, kHelpArea, kTextArea}) {
    const ScreenRect& frame = kScreenAreas[area - 1];
    graphics.rectangle(frame.leftX, frame.topY, frame.rightX, frame.bottomY);
  }
  graphics.setFillStyle(gfx::FillPattern::Solid, kLightGrey);
  // The fill spreads from the corner until it meets dark grey, so the frames must already be
  // closed; their insides stay as they were.
  graphics.floodFill(1, 1, kDarkGrey);
}

void writeButtonLabel(gfx::Graphics& graphics, int button, int colour) {
  const ScreenRect& area = kScreenAreas[button - 1];
  labelStyle(graphics);
  graphics.setColour(colour);
  graphics.outTextAt(area.leftX + 10, area.topY + 8, kLabels[button]);
}

void drawButtonUp(Pc& pc, int button) {
  const ScreenRect& area = kScreenAreas[button - 1];
  // The pointer is hidden while the button is painted, so that its image does not get mixed up
  // with the new pixels.
  mouseShowCursor(pc.machine.cpu(), false);
  drawEdges(pc.graphics, area, kWhite, kBlack);
  pc.graphics.setFillStyle(gfx::FillPattern::Solid, kLightGrey);
  pc.graphics.bar(area.leftX, area.topY, area.rightX, area.bottomY);
  writeButtonLabel(pc.graphics, button, kBlue);
  mouseShowCursor(pc.machine.cpu(), true);
}

void drawButtonDown(Pc& pc, int button) {
  const ScreenRect& area = kScreenAreas[button - 1];
  mouseShowCursor(pc.machine.cpu(), false);
  pc.runtime.delayMs(20);
  // The colours of drawButtonUp swapped, so the face seems to sink in.
  drawEdges(pc.graphics, area, kBlack, kWhite);
  pc.graphics.setFillStyle(gfx::FillPattern::Interleave, kBlue);
  pc.graphics.bar(area.leftX, area.topY, area.rightX, area.bottomY);
  labelStyle(pc.graphics);
  pc.graphics.setColour(kYellow);
  // The quit button shows a farewell instead of its label once pressed.
  pc.graphics.outTextAt(area.leftX + 10, area.topY + 8, button == kQuit ? "73 de PX0AAA !" : kLabels[button]);
  mouseShowCursor(pc.machine.cpu(), true);
}

void drawTitle(gfx::Graphics& graphics) {
  constexpr std::string_view kTitle = " R I S C O T O M   por   P X 0 A A A";
  graphics.setTextStyle(gfx::FontId::Bitmap8x8, gfx::TextDirection::Horizontal, 2);
  graphics.setColour(kWhite);
  graphics.outTextAt(50, 5, kTitle);
  // The second copy, one pixel right and down, leaves the white one showing as a rim along its
  // upper left.
  graphics.setColour(kBlue);
  graphics.outTextAt(51, 6, kTitle);
}

// Must measure in the style writeHelpLines draws with. The room runs from x 24 to 328: with 10
// pixels of text in front, the folder gets 294.
std::string fitFolder(std::string_view before, const std::string& folder) {
  const gfx::TextStyle style{gfx::FontId::Small, gfx::TextDirection::Horizontal, 4};
  return gfx::fitKeepingEnd(style, folder, kHelpRightX - 2 - kHelpTextX - gfx::textWidth(style, before));
}

// Only the last line's colour depends on the caller: yellow at start-up, light cyan otherwise.
std::vector<HelpLine> aboutText(bool atStartUp) {
  return {{kHelpTextX, 364, kYellow, " Programa gerador de arquivos *.MMV  V0.04 04/2002"},
          {kHelpTextX, 386, kLightGreen, " Permite criar imagens e textos e transforma-los"},
          {kHelpTextX, 398, kLightGreen, " em arquivos de som *.mmv para uso no MMSSTV."},
          {kHelpTextX, 430, atStartUp ? kYellow : kLightCyan, " Autor : PX0AAA  -  Equipe do Cascata"}};
}

// A number without a case gives an empty list. The folder follows " em " under kGenerate but a
// single space under kQuit, so it has to be fitted for the text it will stand behind.
std::vector<HelpLine> hoverHelp(int button, const std::string& folderLine) {
  const int x = kHelpTextX;
  switch (button) {
    case kAbout: return aboutText(false);
    case kDraw:
      return {{x, 364, kLightGreen, " Permite desenhar na janela acima usando o mouse."},
              {x, 382, kLightGreen, " Evite muitos pontos na mesma linha horizontal ..."},
              {x, 400, kLightGreen, " Para gerar arquivos menores, use a parte inferior"},
              {x, 418, kLightGreen, " da janela. A transmissao se faz de baixo para cima."},
              {x, 434, kLightMagenta, " Tamanho do arquivo = Nr. da maior linha usada."}};
    case kSelect:
      return {{x, 364, kLightGreen, " Permite selecionar uma area na janela acima"},
              {x, 382, kLightGreen, " para poder ser recortada ou copiada."}};
    case kCopy:
      return {{x, 364, kLightGreen, " Permite fazer uma copia da area selecionada"},
              {x, 382, kLightGreen, " (ou recortada) e posiciona-la em qualquer lugar"},
              {x, 400, kLightGreen, " na janela acima."}};
    case kCut:
      return {{x, 364, kLightGreen, " Permite recortar a area selecionada"},
              {x, 382, kLightGreen, " e eventualmente copia-la para outro lugar."}};
    case kClearAll: return {{x, 364, kYellow, " Apaga toda a janela de desenho acima... "}};
    case kHelp:
      return {{x, 364, kLightGreen, " Este programa transforma a imagem da janela acima "},
              {x, 382, kLightGreen, " em um arquivo de som, gerando para cado ponto "},
              {x, 400, kLightGreen, " branco um tom de audio com frequencias escalonadas"},
              {x, 418, kLightGreen, " entre 1kHz na coluna 1 ate 2,4kHz na coluna 88,"},
              {x, 436, kLightGreen, " com envoltoria coseno levantado.      (clik esq...)"}};
    case kGenerate:
      return {{x, 364, kLightGreen, " Permite gerar um arquivo de som no formato .mmv ."},
              {x, 382, kLightGreen, " Tambem gera um arquivo .bmp monocromatico da"},
              {x, 400, kLightGreen, " imagem acima com o mesmo nome e extensao .bmp"},
              {x, 418, kLightGreen, " para permitir futuras edicoes. Arquivos criados"},
              {x, 436, kLightGreen, " em " + folderLine}};
    case kLoad:
      return {{x, 364, kLightGreen, " Permite carregar uma imagem de 88 por 62 pixels"},
              {x, 382, kLightGreen, " no formato .BMP monocromatico (1 bit) ,"},
              {x, 400, kLightGreen, " (branco sobre fundo preto) para a janela acima."},
              {x, 418, kLightCyan, " Este arquivo pode ser gerado pelo programa ou por"},
              {x, 436, kLightCyan, " qualquer editor grafico. (deve ser BMP 1bit 88x62)"}};
    case kCopyText:
      return {{x, 364, kLightGreen, " Permite copiar o texto criado na janela ao lado"},
              {x, 382, kLightGreen, " para a janela de desenho acima."},
              {x, 400, kLightGreen, " Digite no teclado o texto a ser criado."}};
    case kClearText: return {{x, 364, kYellow, " Apaga a janela de texto ao lado..."}};
    case kQuit:
      return {{x, 364, kYellow, " Fecha o programa sem salvar nada ..."},
              {x, 382, kLightCyan, " Para salvar a tela acima acione : Gerar arquivos."},
              {x, 400, kLightCyan, " Os arquivos sao salvos no diretorio corrente :"},
              {x, 418, kLightCyan, " " + folderLine}};
    default: return {};
  }
}

std::vector<HelpLine> helpText() {
  const int x = kHelpTextX;
  return {{x, 364, kYellow, " A area acima permite desenhar e receber texto."},
          {x, 381, kYellow, " Tamanho do arquivo = Nr. da maior linha usada."},
          {x, 398, kLightGreen, " A janela ao lado permite criar um texto, onde os"},
          {x, 415, kLightGreen, " caracteres sao intencionalmente deslocados para"},
          {x, 432, kLightGreen, " nao gerar muitos tons simultaneos."}};
}

}  // namespace cascata::riscotom
