#pragma once

namespace cascata::station {

// `cascata report FILE [--band LOW-HIGH] [--json]`.
int runReportCommand(int argc, const char* const* argv);

}  // namespace cascata::station
