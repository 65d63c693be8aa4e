#pragma once
#include <optional>
#include <span>
#include <string>

#include "riscotom/editor_screen.hpp"

namespace cascata::riscotom {

struct Editor;

// The name typed at the prompt, or the message of an abandoned prompt.
struct PromptOutcome {
  std::optional<std::string> name;
  std::string message;
};

// The file-name prompt in the help area; the text cursor is back where it was afterwards.
PromptOutcome askFileName(Editor& editor, std::span<const HelpLine> helpLines);

// A name DOS would refuse to make a file of; the prompt takes a name without a folder.
bool refusedName(const std::string& name);

void clickGenerate(Editor& editor);
void clickLoad(Editor& editor);

}  // namespace cascata::riscotom
