/*
 * Paints the converter's screens at fixed pixel positions on a 640 by 480 page: a frame with four
 * panels, a banner between them, titles and credits on the left, help and prompts on the right.
 * The layout has to come first, because its flood fill would paint over a banner already standing
 * between the panels. Screens after the first help page blank the inside of a right-hand panel
 * before writing, so the frames survive. Font, colour and fill style stay set in the shared
 * graphics object, so each screen sets its own before it writes.
 */
#include "fotosom/converter_screens.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "platform/graphics/graphics.hpp"

namespace cascata::fotosom {

namespace {
struct Line {
  int y;
  const char* text;
};

void useFont(gfx::Graphics& graphics, gfx::FontId font, int size, int colour) {
  graphics.setTextStyle(font, gfx::TextDirection::Horizontal, size);
  graphics.setColour(colour);
}

// Writes in whatever font and colour are current, so the caller sets both first. N is deduced from
// the array, which may be a temporary because it lives until the call returns.
template <std::size_t N>
void writeLines(gfx::Graphics& graphics, int x, const std::array<Line, N>& lines) {
  for (const Line& line : lines) graphics.outTextAt(x, line.y, line.text);
}

// The clearing rectangles and text positions of the other routines are worked out by hand from
// these corners, so moving a panel means moving them too.
void drawPanelOutlines(gfx::Graphics& graphics, int colour) {
  graphics.setColour(colour);
  graphics.rectangle(0, 0, 639, 479);
  graphics.rectangle(30, 30, 230, 210);
  graphics.rectangle(260, 30, 609, 210);
  graphics.rectangle(30, 250, 230, 449);
  graphics.rectangle(260, 250, 609, 449);
}

// The frame in drawCredits is written out as numbers that fit this size; changing either constant
// means changing that rectangle as well.
constexpr int kCreditsPictureWidth = 100;
constexpr int kCreditsPictureHeight = 118;
}  // namespace

// Leaves solid black as the current fill style, so a later fill in another colour has to set its
// own.
void clearArea(gfx::Graphics& graphics, int x1, int y1, int x2, int y2) {
  graphics.setFillStyle(gfx::FillPattern::Solid, 0);
  graphics.bar(x1, y1, x2, y2);
}

void drawFixedLayout(gfx::Graphics& graphics) {
  drawPanelOutlines(graphics, 9);
  graphics.setFillStyle(gfx::FillPattern::Solid, 6);
  // The fill spreads from the corner until it meets colour 9, so the outlines must already be
  // closed in exactly that colour. Only afterwards can they be redrawn in 12.
  graphics.floodFill(1, 1, 9);
  drawPanelOutlines(graphics, 12);
}

void drawBanner(gfx::Graphics& graphics) {
  useFont(graphics, gfx::FontId::Bitmap8x8, 2, 13);
  graphics.outTextAt(46, 223, "  Fotosom        by  P X 0 A A A");
  // The same text again, one pixel right and down in another colour, leaves the first copy showing
  // as an edge. Both strings must stay identical.
  graphics.setColour(1);
  graphics.outTextAt(47, 224, "  Fotosom        by  P X 0 A A A");
}

void drawTitlePanels(gfx::Graphics& graphics) {
  useFont(graphics, gfx::FontId::Bitmap8x8, 2, 14);
  graphics.outTextAt(60, 90, "by PX0AAA");
  graphics.outTextAt(75, 60, "Fotosom");
  useFont(graphics, gfx::FontId::Small, 4, 14);
  graphics.outTextAt(90, 150, "imagem em som");
  graphics.outTextAt(90, 170, "para o waterfall");
  graphics.outTextAt(55, 415, "Cascata: arte no waterfall");
  graphics.outTextAt(73, 430, "para radioamadores");
}

// Takes the strongest of noise, tones and sweep instead of adding them, so the result stays within
// 0..13. Column 18, row 1: the tone there gives 13 - (19 / 6) % 7 = 10, the sweep is at column 10,
// too far off to count, and noise is at most 2, so the colour is 10.
int creditsPictureColour(int column, int row) {
  // Faint noise with four tones whose strength swells and fades as the rows go by, and a
  // sweep across the band: what a waterfall shows on a busy evening.
  const unsigned hash = (static_cast<unsigned>(column) * 73856093u) ^ (static_cast<unsigned>(row) * 19349663u);
  int colour = static_cast<int>((hash >> 7) % 3);
  for (int toneColumn : {18, 41, 63, 86}) {
    const int distance = std::abs(column - toneColumn);
    // On its own column a tone runs from 13 down to 7, one step every 6 rows, and starts again
    // after 42. Each column away costs 3, so it is gone five columns out.
    const int strength = 13 - ((row + toneColumn) / 6) % 7 - 3 * distance;
    colour = std::max(colour, strength);
  }
  // Runs from column 10 at row 1 to column 90 at row 118, with strength 11 in the middle and 8 on
  // either side.
  const int sweepColumn = 10 + (row * 80) / kCreditsPictureHeight;
  if (std::abs(column - sweepColumn) <= 1) colour = std::max(colour, 11 - std::abs(column - sweepColumn) * 3);
  return std::clamp(colour, 0, 13);
}

void drawCredits(gfx::Graphics& graphics) {
  useFont(graphics, gfx::FontId::Small, 4, 14);
  graphics.outTextAt(50, 255, "Versao   V 0.07   09/02/2008");
  graphics.outTextAt(50, 270, "Conversor de imagem em som");
  graphics.setColour(8);
  graphics.rectangle(79, 409, 182, 288);
  // Row 1 is the lowest line, at y 407, and row 118 the highest, at y 290. Columns cover x 81 to
  // 180, which leaves a gap of one pixel inside the frame all round.
  for (int r = 1; r <= kCreditsPictureHeight; ++r)
    for (int c = 1; c <= kCreditsPictureWidth; ++c) graphics.putPixel(80 + c, 408 - r, creditsPictureColour(c, r));
}

void drawFirstHelpPage(gfx::Graphics& graphics) {
  useFont(graphics, gfx::FontId::Small, 4, 15);
  writeLines(graphics, 280,
             std::array<Line, 18>{{
                 {40, "Permite transformar uma imagem BMP 24 bits (colorida"},
                 {55, "ou monocromatica) em sinal de audio, gerando um"},
                 {70, "arquivo .mmv, que ao ser reproduzido pelo MMSSTV,"},
                 {85, "faz aparecer a imagem no Waterfall (em FFT)."},
                 {100, "A imagem deve ter largura entre 80 e 160 pontos,"},
                 {115, "e deve ter altura entre 20 e 160 pontos,"},
                 {130, "Deve ser criada com um editor grafico qualquer,"},
                 {145, "e deve estar na mesma pasta do programa Fotosom."},
                 {160, "O arquivo .mmv tera o mesmo nome da imagem bmp, mas"},
                 {175, "com extensao .mmv, e sera gravado na mesma pasta."},
                 {190, "Aperte uma tecla ..."},
                 {270, "IMPORTANTE :"},
                 {285, "O waterfall do MMSSTV deve ser configurado em View :"},
                 {300, "Spectral display = FFT"},
                 {315, "Spectral dispaly range = 3 kHz"},
                 {330, "Spectral trail = OFF ou Quick"},
                 {345, "Spectral sensitivity = Higher 1"},
                 {360, "Spectral response = Fast"},
             }});
  graphics.setColour(14);
  writeLines(graphics, 280,
             std::array<Line, 3>{{
                 {380, "O arquivo de som sera gerado com taxa de"},
                 {395, "amostragem de 11025 amostras por segundo."},
                 {410, "A imagem no waterfall tera as cores do waterfall."},
             }});
}

void drawSecondHelpPage(gfx::Graphics& graphics) {
  // Only the upper panel is blanked, so the first page's notes in the lower one stay readable
  // beside this page.
  clearArea(graphics, 262, 32, 607, 208);
  useFont(graphics, gfx::FontId::Small, 4, 15);
  writeLines(graphics, 280,
             std::array<Line, 8>{{
                 {40, "No lugar do arquivo .MMV, pode gerar um arquivo .WAV"},
                 {55, "que podera ser usado por exemplo no MixW, via macro,"},
                 {70, "ou reproduzido com qualquer outro programa de som."},
                 {100, "A imagem nao deve conter muitos detalhes, pois"},
                 {115, "estes nao sao bem reproduzidos no waterfall."},
                 {145, "O arquivo wave tera o mesmo nome da imagem BMP,"},
                 {160, "mas com extensao .wav"},
                 {190, "Aperte uma tecla ..."},
             }});
}

void drawSpectralWidthPrompt(gfx::Graphics& graphics) {
  // Both right-hand panels go, since the help pages leave text in each.
  clearArea(graphics, 262, 32, 607, 208);
  clearArea(graphics, 262, 252, 607, 447);
  useFont(graphics, gfx::FontId::Bitmap8x8, 1, 14);
  writeLines(graphics, 270,
             std::array<Line, 5>{{
                 {270, " Digite o valor da largura espectral"},
                 {290, " da imagem em Hertz (de 500 a 2400):"},
                 {350, " Corresponde a banda de frequencias"},
                 {370, " ocupada pelo sinal (centrado em 1500Hz)"},
                 {390, " e a largura da imagem no waterfall."},
             }});
}

// The product named in the text is picture height times this value: 100 rows at 100 ms make 10
// seconds.
void drawPixelDurationPrompt(gfx::Graphics& graphics) {
  clearArea(graphics, 262, 252, 607, 447);
  useFont(graphics, gfx::FontId::Bitmap8x8, 1, 14);
  writeLines(graphics, 270,
             std::array<Line, 7>{{
                 {270, " Digite o valor da duracao de cada"},
                 {290, " pixel na vertical em milisegundos:"},
                 {310, " (de 50 a 400)"},
                 {360, " A duracao total do sinal sera o produto"},
                 {380, " da altura da imagem em pixel pelo valor"},
                 {400, " acima, e corresponde a altura da imagem"},
                 {420, " no waterfall."},
             }});
}

// The limit of 8 letters in the text matches kFieldChars in the entry field; change them together.
void drawPictureNamePrompt(gfx::Graphics& graphics) {
  clearArea(graphics, 262, 252, 607, 447);
  useFont(graphics, gfx::FontId::Bitmap8x8, 1, 14);
  writeLines(graphics, 270,
             std::array<Line, 3>{{
                 {270, " Digite o nome do arquivo de imagem,"},
                 {290, " e \"Enter\".     (ou \"Esc\" para sair)"},
                 {310, " (max. 8 letras e sem a extensao .bmp): "},
             }});
}

void drawOutputChoice(gfx::Graphics& graphics) {
  clearArea(graphics, 261, 31, 608, 209);
  useFont(graphics, gfx::FontId::Bitmap8x8, 1, 14);
  graphics.outTextAt(280, 60, " Digite \"M\" para gerar arquivo .mmv, ");
  graphics.outTextAt(280, 90, " Digite \"W\" para gerar arquivo .wav, ");
  graphics.outTextAt(280, 120, "     ou \"Esc\" para alterar dados.");
}

}  // namespace cascata::fotosom
