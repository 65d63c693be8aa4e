#pragma once
#include <string>

namespace cascata::assina {

// Why the settings of MMSSTV cannot be used as they are. The level and the call sign have
// screens of their own; the others share the settings-error screen, which names `what`.
struct SettingsProblem {
  enum class Kind {
    LevelTooLow,      // digital output level below 200
    EmptyCallSign,    // "Call=" with nothing after it
    MissingKey,       // a searched pattern absent, or beyond the bytes read (what: the pattern)
    LevelUnreadable,  // the level is not a whole number of 0..65535
    ValueTooLong,     // a value longer than its limit (what: the pattern of its key)
    EmptyValue,       // an edited value with nothing to replace (what: the pattern of its key)
    FolderUnknown,    // the folder value holds no "\His"
    FileTooLarge,     // the file, before or after the edits, does not fit the buffer
  };
  Kind kind;
  std::string what;
};

}  // namespace cascata::assina
