// dotveil-render as a whole: the command line read, then every depth input drawn and written as
// a PNG (with an optional check of each result), or one stereogram checked against its depth
// input. Messages go to err, check results to out. Returns the exit status. The batch host's one
// public entry: what lies outside the hosts (fuzz targets, benchmarks) reaches it only here.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace dotveil {

// Exit statuses of dotveil-render.
inline constexpr int kExitAllMade = 0;  // every picture made (or the check passed, help, version)
inline constexpr int kExitSomeFailed = 1;  // a file could not be made or read, a check failed
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitShapeHidden = 3;  // --verify: a shape will not show (all were made)

int RunBatch(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

}  // namespace dotveil
