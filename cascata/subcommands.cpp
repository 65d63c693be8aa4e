#include "cascata/subcommand.hpp"

#include "cascata/preview_command.hpp"
#include "cascata/report_command.hpp"

namespace cascata::station {

const std::vector<Subcommand>& subcommands() {
  static const std::vector<Subcommand> table{
      {"preview", "the waterfall a receiving station will see of a sound file: a PNG, or a window that scrolls it in",
       runPreviewCommand},
      {"report", "a sound file's level, clipping and width, with a verdict a station can act on", runReportCommand},
  };
  return table;
}

}  // namespace cascata::station
