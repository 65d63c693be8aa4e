/*
 * Carries out the editor's two file commands, from the button press to the message that ends them.
 * A click draws the button down and askFileName collects a short name, which goes on to generate
 * or load; a prompt left without a name ends in abandon. Generating takes the drawing from the
 * screen's pixels, measures its level in a first pass, then writes sound and picture under
 * temporary names and puts them in place together. Loading reads the whole bitmap before it
 * touches the drawing window.
 */
#include "riscotom/file_commands.hpp"

#include <array>
#include <cstdio>

#include "platform/pc.hpp"
#include "riscotom/canvas_bitmap.hpp"
#include "riscotom/canvas_sound.hpp"
#include "riscotom/canvas_window.hpp"
#include "riscotom/editor_state.hpp"
#include "riscotom/mouse.hpp"
#include "riscotom/palette.hpp"
#include "platform/runtime/dos_names.hpp"
#include "platform/runtime/file.hpp"
#include "riscotom/text_window.hpp"
#include "soundfile/sound_file_format.hpp"

namespace cascata::riscotom {

namespace {

// The length of a DOS base name; the commands add the extension themselves.
constexpr std::size_t kNameChars = 8;
// After eight characters the cursor stands at 130 + 8 * 9 = 202 and its box ends at 211, still
// inside the prompt's frame, whose right edge is 214. A longer name or a wider pitch needs a wider
// frame.
constexpr int kPromptX = 130, kPromptY = 397, kPitch = 9;
constexpr std::uint8_t kEnter = 13, kBackspace = 8, kSpace = 32;

const std::string kAbandoned = "Abortado ... ";
const std::string kAbandonedExtended = "Abortado ...";
const std::string kNoName = "Abortado ... (sem nome) ";
const std::string kNothingToWrite = "Nao tem nada para gravar ...";

// Ends a command with its button up and one line in the help area, both for a prompt left early
// and for a drawing with nothing to write.
void abandon(Editor& editor, int button, const std::string& message) {
  clearHelpArea(editor.pc.graphics);
  drawButtonUp(editor.pc, button);
  editor.pc.graphics.setTextStyle(gfx::FontId::Triplex, gfx::TextDirection::Horizontal, 1);
  editor.pc.graphics.setColour(kLightMagenta);
  editor.pc.graphics.outTextAt(60, 400, message);
}

// In the program's words, for a help line: what kept a file from being written.
std::string reasonText(rt::IoResult result) {
  // Codes without wording of their own share the default text; showWriteFailure prints the number
  // beside it, so they can still be told apart.
  switch (result) {
    case rt::IoResult::FileNotFound:
    case rt::IoResult::PathNotFound: return "nome ou caminho invalido";
    case rt::IoResult::AccessDenied: return "acesso negado (pasta protegida ?)";
    case rt::IoResult::TooManyOpenFiles: return "arquivos abertos demais";
    case rt::IoResult::DiskWriteError: return "erro de gravacao (disco cheio ?)";
    default: return "erro de entrada/saida";
  }
}

struct WriteFailure {
  std::string fileName;
  rt::IoResult result;
  // The sound that went in before its picture failed, and could not be taken back; empty when
  // the old files are as they were.
  std::string writtenAlone = {};
};

// The last line is green while the old files are as they were, and magenta when a new sound stands
// without its picture.
void showWriteFailure(Editor& editor, const WriteFailure& failure) {
  clearHelpArea(editor.pc.graphics);
  const std::string outcome = failure.writtenAlone.empty() ? " Nada foi gravado; o desenho continua na tela."
                                                           : " So " + failure.writtenAlone + " foi gravado, sem figura.";
  const std::array<HelpLine, 3> lines = {
      HelpLine{24, 364, kLightMagenta, " NAO foi possivel gravar  " + failure.fileName},
      HelpLine{24, 382, kLightMagenta, " Motivo : " + reasonText(failure.result) + " - erro " +
                                           std::to_string(static_cast<int>(failure.result))},
      HelpLine{24, 418, failure.writtenAlone.empty() ? kLightGreen : kLightMagenta, outcome}};
  writeHelpLines(editor.pc.graphics, lines);
  drawButtonUp(editor.pc, kGenerate);
}

// Each file is written under a temporary name and both are put in place together only when
// both are whole, so a new sound never stands beside an old picture.
std::optional<WriteFailure> writeBoth(Editor& editor, const Canvas& canvas, int highestRow, double scale,
                                      const std::string& soundName, const std::string& pictureName) {
  rt::File sound(editor.pc.runtime, soundName, 1);
  rt::File picture(editor.pc.runtime, pictureName, 1);
  // Each early return from here on leaves before tryPutInPlaceTogether and names the file being
  // worked on, so a half-written file does not take the final name.
  rt::IoResult result = sound.tryCreate();
  if (result != rt::IoResult::Ok) return WriteFailure{soundName, result};
  // The header holds the sample count and goes first, which is possible because the highest row
  // fixes the length in advance: 62 rows are 241800 samples, too many for 16 bits.
  const std::vector<std::uint8_t> header =
      soundfile::soundFileHeader(soundfile::SoundFileKind::Mmv, static_cast<std::uint32_t>(kRowSamples * highestRow));
  result = sound.tryWrite(header.data(), header.size());
  std::vector<std::uint8_t> rowBytes(2 * kRowSamples);
  // A failed header write skips the whole second pass. The sink stores its outcome in the same
  // result, so after either failure result still holds the reason to report.
  const bool written = result == rt::IoResult::Ok &&
                       writeCanvasSound(editor.pc.graphics, editor.pc.runtime, editor.tables, canvas, highestRow,
                                        scale, [&](std::span<const std::int16_t> samples) {
                                          // Low byte first, whatever the host's own byte order:
                                          // sample 300 (0x012C) is stored as 2C 01, and -2
                                          // (0xFFFE) as FE FF.
                                          for (std::size_t i = 0; i < samples.size(); ++i) {
                                            rowBytes[2 * i] = static_cast<std::uint8_t>(samples[i] & 0xFF);
                                            rowBytes[2 * i + 1] = static_cast<std::uint8_t>((samples[i] >> 8) & 0xFF);
                                          }
                                          result = sound.tryWrite(rowBytes.data(), rowBytes.size());
                                          return result == rt::IoResult::Ok;
                                        });
  if (!written) return WriteFailure{soundName, result};
  if ((result = sound.tryFinish()) != rt::IoResult::Ok) return WriteFailure{soundName, result};

  const BitmapBytes pictureBytes = encodeCanvasBitmap(canvas);
  if ((result = picture.tryCreate()) != rt::IoResult::Ok) return WriteFailure{pictureName, result};
  if ((result = picture.tryWrite(pictureBytes.data(), pictureBytes.size())) != rt::IoResult::Ok)
    return WriteFailure{pictureName, result};
  if ((result = picture.tryFinish()) != rt::IoResult::Ok) return WriteFailure{pictureName, result};

  // The order matters below: failedFile is an index into this array, 0 for the sound and 1 for the
  // picture.
  const std::array<rt::File*, 2> pair = {&sound, &picture};
  const rt::PlacementOutcome placed = rt::File::tryPutInPlaceTogether(pair);
  if (placed.code == rt::IoResult::Ok) return std::nullopt;
  // The sound is named as written alone only when the picture failed and the old files could not
  // be kept; in the other cases the field stays empty and the message says that nothing was
  // written.
  return WriteFailure{pair[placed.failedFile]->name(), placed.code,
                      placed.oldFilesKept || placed.failedFile == 0 ? std::string() : soundName};
}

void generate(Editor& editor, const std::string& name) {
  gfx::Graphics& graphics = editor.pc.graphics;
  const std::string soundName = soundfile::soundFileName(soundfile::SoundFileKind::Mmv, name);
  const std::string pictureName = name + ".bmp";
  // Taken once, so that the measuring pass, the sound and the picture all work from the same
  // cells.
  const Canvas canvas = canvasSnapshot(graphics);
  const int highestRow = highestUsedRow(canvas);
  // Row 0 means no white cell. The measuring pass needs at least row 1, so this must come before
  // it.
  if (highestRow == 0) {
    abandon(editor, kGenerate, kNothingToWrite);
    return;
  }
  // Checked before the slow passes. PathNotFound is chosen for its text, which tells the user that
  // the name is invalid.
  if (refusedName(name)) {
    showWriteFailure(editor, WriteFailure{soundName, rt::IoResult::PathNotFound, {}});
    return;
  }
  // The scale depends on the largest sample of the whole drawing, so a full pass must end before
  // the first row can be written. A largest raw sample of 40 would give 32000 / 40 = 800.
  const double scale = measureCanvasSound(graphics, editor.pc.runtime, editor.tables, canvas, highestRow);

  clearHelpArea(graphics);
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 4);
  graphics.setColour(kYellow);
  graphics.outTextAt(55, 364, "Gravando : ");
  graphics.outTextAt(120, 364, soundName);
  char size[16];
  // The largest size, 62 rows, is 483604 bytes and just fills the six places.
  std::snprintf(size, sizeof size, "%6d", 4 + 2 * kRowSamples * highestRow);
  graphics.outTextAt(210, 364, size);
  graphics.outTextAt(250, 364, "bytes.");

  if (std::optional<WriteFailure> failure = writeBoth(editor, canvas, highestRow, scale, soundName, pictureName)) {
    showWriteFailure(editor, *failure);
    return;
  }
  // Blackens the strip holding the progress line, so that the result can be written in its place.
  graphics.setFillStyle(gfx::FillPattern::Solid, kBlack);
  graphics.bar(40, 364, 310, 378);
  graphics.setColour(kBlue);
  graphics.rectangle(40, 364, 310, 378);
  graphics.setColour(kYellow);
  graphics.outTextAt(45, 364, " OK : Gravados " + soundName + " e " + pictureName);
}

void showLoadOutcome(Editor& editor, const std::string& fileName, BitmapLoad outcome, const Canvas& picture) {
  gfx::Graphics& graphics = editor.pc.graphics;
  switch (outcome) {
    case BitmapLoad::Missing: {
      const std::array<HelpLine, 3> lines = {
          HelpLine{24, 364, kLightMagenta, " O arquivo  " + fileName + "  NAO EXISTE..."},
          HelpLine{24, 400, kLightMagenta, " O arquivo deve estar no diretorio do programa :"},
          HelpLine{24, 418, kLightMagenta, " " + fitFolder(" ", editor.folder)}};
      writeHelpLines(graphics, lines);
      return;
    }
    case BitmapLoad::WrongFormat: {
      const std::array<HelpLine, 2> lines = {
          HelpLine{24, 364, kLightMagenta, " O arquivo  " + fileName + "  NAO esta no formato"},
          HelpLine{24, 382, kLightMagenta, " correto. ( deve ser bmp monocromatico 88x62 )"}};
      writeHelpLines(graphics, lines);
      return;
    }
    case BitmapLoad::Loaded: {
      const std::array<HelpLine, 1> loading = {
          HelpLine{24, 364, kLightGreen, " Carregando  " + fileName + " ...   806 bytes"}};
      writeHelpLines(graphics, loading);
      // The pointer is drawn into the same pixels as the drawing. Left on, it could put back old
      // pixels over freshly painted cells when it next moves.
      mouseShowCursor(editor.pc.machine.cpu(), false);
      showCanvas(graphics, picture);
      mouseShowCursor(editor.pc.machine.cpu(), true);
      const std::array<HelpLine, 1> loaded = {HelpLine{260, 364, kLightGreen, " OK"}};
      writeHelpLines(graphics, loaded);
      return;
    }
  }
}

void load(Editor& editor, const std::string& name) {
  const std::string fileName = name + ".bmp";
  Canvas picture;
  // A refused name is reported as a missing file without trying to read it.
  const BitmapLoad outcome =
      refusedName(name) ? BitmapLoad::Missing : readCanvasBitmap(editor.pc.runtime, fileName, picture);
  // The old drawing is gone, so a floating copy or a pending cut must not go on acting on it. A
  // failed load leaves both the drawing and these modes alone.
  if (outcome == BitmapLoad::Loaded) editor.selection.pasteMode = editor.selection.cutAllowed = false;
  showLoadOutcome(editor, fileName, outcome, picture);
}

// The lines leave y 393 to 417 free for the frame that askFileName draws between them.
const std::array<HelpLine, 4> kGenerateHelp = {
    HelpLine{24, 364, kYellow, " Digite apenas o nome dos arquivos a serem gerados."},
    HelpLine{24, 378, kYellow, " (sem a extensao  .mmv)  e  <Enter> para gerar."},
    HelpLine{24, 420, kYellow, " Arquivos serao gravados no diretorio do programa."},
    HelpLine{24, 434, kYellow, " Substitui arquivos de mesmo nome. <End>=abandona."}};

const std::array<HelpLine, 4> kLoadHelp = {
    HelpLine{24, 364, kYellow, " Digite apenas o nome do arquivo a ser carregado."},
    HelpLine{24, 378, kYellow, " (sem a extensao  .bmp)  e  <Enter>."},
    HelpLine{24, 420, kYellow, " O arquivo sera lido do diretorio do programa."},
    HelpLine{24, 434, kYellow, "                                  <End>=abandona."}};

}  // namespace

// Testing the .bmp name serves both commands, as the sound has the same base name and an extension
// just as long.
bool refusedName(const std::string& name) { return rt::dosRefusesName(name + ".bmp", rt::Slashes::Refused); }

// Gives a name only after Enter with at least one character typed; the other ways out set the
// message instead. They all break to the end of the function, where the editor's text cursor is
// put back, so a return inside the loop would skip that.
PromptOutcome askFileName(Editor& editor, std::span<const HelpLine> helpLines) {
  gfx::Graphics& graphics = editor.pc.graphics;
  con::Console& console = editor.pc.console;
  clearHelpArea(graphics);
  writeHelpLines(graphics, helpLines);
  const TextCursor saved = editor.cursor;
  int x = kPromptX;
  const int y = kPromptY;
  graphics.setColour(kLightCyan);
  graphics.rectangle(126, 393, 214, 417);
  graphics.setFillStyle(gfx::FillPattern::Solid, kBlack);
  // The fill stops at light cyan, so the frame must already be drawn, closed and in that colour.
  graphics.floodFill(127, 394, kLightCyan);
  drawCursorBox(editor, x, y, kGreen);
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 6);

  std::string name;
  PromptOutcome outcome;
  for (;;) {
    int buttons = 0;
    // Blinks the cursor, 10 ms black and 10 ms green, until a key waits or the right button alone
    // is held. A key leaves the loop before the buttons are read again, so buttons cannot be
    // kRightAlone then.
    do {
      editor.pc.runtime.delayMs(10);
      drawCursorBox(editor, x, y, kBlack);
      editor.pc.runtime.delayMs(10);
      drawCursorBox(editor, x, y, kGreen);
      if (console.keyPressed()) break;
      buttons = mouseButtons(editor.pc.machine.cpu());
    } while (buttons != kRightAlone);
    if (buttons == kRightAlone) {
      outcome.message = kAbandoned;
      break;
    }
    const std::uint8_t key = console.readKey();
    // Extended keys, <End> among them, arrive as 0 followed by a second code. That code must be
    // read too, or it would be taken for the next typed key.
    if (key == 0) {
      console.readKey();
      outcome.message = kAbandonedExtended;
      break;
    }
    // With two characters typed x is 148; backspace moves it to 139 and blackens the second one
    // there. On an empty name the cursor stays where it is and the blinking goes on.
    if (key == kBackspace) {
      drawCursorBox(editor, x, y, kBlack);
      if (name.empty()) continue;
      x -= kPitch;
      name.pop_back();
      blackenCursorBox(editor, x, y);
      continue;
    }
    if (key == kEnter) {
      if (name.empty()) {
        outcome.message = kNoName;
        break;
      }
      clearHelpArea(graphics);
      outcome.name = name;
      break;
    }
    // Enter and Backspace are handled above, so they still work when the name is full. Other
    // characters are taken as typed, and refusedName judges the finished name.
    if (key == kSpace || name.size() == kNameChars) continue;
    blackenCursorBox(editor, x, y);
    drawCursorBox(editor, x, y, kBlack);
    name += static_cast<char>(key);
    graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 6);
    graphics.setColour(kWhite);
    graphics.outTextAt(x + 1, y - 3, std::string(1, static_cast<char>(key)));
    x += kPitch;
  }
  editor.cursor = saved;
  return outcome;
}

namespace {

// The command's button down and its prompt; a prompt left without a name says why.
std::optional<std::string> nameForCommand(Editor& editor, int button, std::span<const HelpLine> helpLines) {
  // When there is no name, abandon has already drawn the button up and shown the message, so the
  // caller has only to return.
  drawButtonDown(editor.pc, button);
  PromptOutcome outcome = askFileName(editor, helpLines);
  if (!outcome.name) abandon(editor, button, outcome.message);
  return outcome.name;
}

}  // namespace

void clickGenerate(Editor& editor) {
  if (std::optional<std::string> name = nameForCommand(editor, kGenerate, kGenerateHelp)) generate(editor, *name);
}

void clickLoad(Editor& editor) {
  std::optional<std::string> name = nameForCommand(editor, kLoad, kLoadHelp);
  if (!name) return;
  load(editor, *name);
  // Reached for each outcome of the load, so the button comes up after a failure as well.
  drawButtonUp(editor.pc, kLoad);
}

}  // namespace cascata::riscotom
