#pragma once
#include <optional>
#include <string>

#include "riscotom/canvas.hpp"
#include "riscotom/tone_tables.hpp"

namespace cascata::rt {
class Runtime;
}

namespace cascata::riscotom {

// The drawing's files as the editor's "Gerar arquivos" writes them, without its screen: the
// MMV sound under soundName and, when a name is given, the one-bit picture too. Both are put in
// place only once both are whole, so a new sound never stands beside an old picture. An empty
// drawing has nothing to write: false, and no file is touched. A failure ends the run through
// the run-time's report, the old files left as they were.
bool writeDrawingFiles(rt::Runtime& runtime, const ToneTables& tables, const Canvas& canvas,
                       const std::string& soundName, const std::optional<std::string>& pictureName);

}  // namespace cascata::riscotom
