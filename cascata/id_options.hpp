#pragma once
#include <CLI/CLI.hpp>

#include <string>

#include "stationid/station_id.hpp"

namespace cascata::station {

// --id-mode, --wpm and --tone, for the ID that `id` writes and `send --id` appends.
void addIdOptions(CLI::App& command, stationid::StationId& id);

// The call sign's check for --call and --id.
CLI::Validator callSignCheck();

}  // namespace cascata::station
