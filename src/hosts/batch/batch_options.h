// The command line of dotveil-render:
//   dotveil-render DEPTH... -o OUT [--pattern dots|circles|squares] [--mode full|preview]
//                  [--palette 1|2|3|FILE.PAL] [--clock HH:MM:SS.hh] [--verify]
//   dotveil-render --check STEREOGRAM.png DEPTH
//   dotveil-render --help
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/batch/batch_render.h"

namespace dotveil {

// Exit statuses of dotveil-render.
inline constexpr int kExitAllMade = 0;     // every picture made (or the check passed, or help)
inline constexpr int kExitSomeFailed = 1;  // a file could not be made or read, a check failed
inline constexpr int kExitBadArguments = 2;

// Arguments that do not make a valid command; the message says what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class BatchAction { Render, Check, Help };

struct BatchOptions {
  BatchAction action = BatchAction::Render;
  std::vector<std::string> depth_inputs;  // as given
  std::string output;                     // -o, as given
  std::string stereogram;                 // --check
  RenderSettings settings;
  bool verify = false;
};

// Throws UsageError.
BatchOptions ParseBatchArguments(std::span<const std::string> arguments);

// HH:MM:SS.hh as hundredths of a second since midnight, read as the headless driver's clock
// command reads it; nullopt when the text is no such time.
std::optional<int> ParseClockTime(std::string_view text);

std::string BatchHelpText();

}  // namespace dotveil
