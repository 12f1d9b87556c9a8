// dotveil-render as a whole: the command line read, then every depth input drawn and written as
// a PNG (with an optional check of each result), or one stereogram checked against its depth
// input. Messages go to err, check results to out. Returns the exit status.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace dotveil {

int RunBatch(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

}  // namespace dotveil
