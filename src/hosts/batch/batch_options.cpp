// Reading dotveil-render's command line into BatchOptions, with a message for every argument
// that does not fit.
#include "hosts/batch/batch_options.h"

#include <algorithm>
#include <variant>

#include "hosts/headless/script.h"

namespace dotveil {

namespace {

constexpr std::string_view kEndOfOptions = "--";

struct OptionValues {
  std::optional<std::string> output;
  std::optional<std::string> pattern;
  std::optional<std::string> mode;
  std::optional<std::string> palette;
  std::optional<std::string> clock;
  std::optional<std::string> check;
  bool verify = false;
  std::vector<std::string> inputs;
};

std::optional<std::string>* ValueSlot(OptionValues& values, std::string_view name) {
  if (name == "-o" || name == "--output") return &values.output;
  if (name == "--pattern") return &values.pattern;
  if (name == "--mode") return &values.mode;
  if (name == "--palette") return &values.palette;
  if (name == "--clock") return &values.clock;
  if (name == "--check") return &values.check;
  return nullptr;
}

std::string ValueHint(std::string_view name) {
  if (name == "--pattern") return ": dots, circles or squares";
  if (name == "--mode") return ": full or preview";
  if (name == "--palette") return ": 1, 2, 3 or a palette file";
  if (name == "--clock") return ": a time HH:MM:SS.hh";
  if (name == "--check") return ": a stereogram PNG";
  return ": an output file or folder";
}

OptionValues ReadArguments(std::span<const std::string> arguments) {
  OptionValues values;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      values.inputs.push_back(argument);
      continue;
    }
    if (argument == kEndOfOptions) {
      options_ended = true;
      continue;
    }
    if (argument == "--verify") {
      if (values.verify) throw UsageError("--verify is given twice");
      values.verify = true;
      continue;
    }
    // --name=value or --name value.
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
    const std::string name = argument.substr(0, equals);
    std::optional<std::string>* slot = ValueSlot(values, name);
    if (!slot) throw UsageError("unknown option " + name);
    if (*slot) throw UsageError(name + " is given twice");
    if (equals != std::string::npos) {
      *slot = argument.substr(equals + 1);
    } else {
      if (i + 1 == arguments.size()) throw UsageError(name + " needs a value" + ValueHint(name));
      *slot = arguments[++i];
    }
    if ((*slot)->empty()) throw UsageError(name + " needs a value" + ValueHint(name));
  }
  return values;
}

std::int16_t PatternKindOf(const std::string& name) {
  if (name == "dots") return kDots;
  if (name == "circles") return kCircles;
  if (name == "squares") return kSquares;
  throw UsageError("unknown pattern \"" + name + "\": give dots, circles or squares");
}

RenderMode RenderModeOf(const std::string& name) {
  if (name == "full") return RenderMode::FullScreen;
  if (name == "preview") return RenderMode::Preview;
  throw UsageError("unknown mode \"" + name + "\": give full or preview");
}

void SetPalette(const std::string& value, RenderSettings& settings) {
  if (value == "1") return;
  if (value == "2") {
    settings.scheme = PaletteScheme::Random;
    return;
  }
  if (value == "3") {
    settings.scheme = PaletteScheme::Grey;
    return;
  }
  // A number is meant as a scheme, never as a file name.
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw UsageError("unknown palette scheme " + value + ": give 1, 2, 3 or a palette file");
  settings.palette_file = value;
}

bool HasRenderOptions(const OptionValues& values) {
  return values.output || values.pattern || values.mode || values.palette || values.clock ||
         values.verify;
}

}  // namespace

std::optional<int> ParseClockTime(std::string_view text) {
  // Exactly one word, so that the clock command reads nothing but the time.
  if (text.empty() || text.find_first_of(" \t\r\n#") != std::string_view::npos) return std::nullopt;
  try {
    const std::vector<ScriptCommand> script = ParseScript("clock " + std::string(text));
    if (script.size() != 1) return std::nullopt;
    const auto* clock = std::get_if<ClockCommand>(&script.front().action);
    if (!clock || clock->step_seconds) return std::nullopt;
    return clock->hundredths_since_midnight;
  } catch (const ScriptError&) {
    return std::nullopt;
  }
}

BatchOptions ParseBatchArguments(std::span<const std::string> arguments) {
  BatchOptions options;
  for (const std::string& argument : arguments) {
    if (argument == kEndOfOptions) break;
    if (argument == "--help" || argument == "-h") {
      options.action = BatchAction::Help;
      return options;
    }
  }
  const OptionValues values = ReadArguments(arguments);
  options.depth_inputs = values.inputs;

  if (values.check) {
    options.action = BatchAction::Check;
    options.stereogram = *values.check;
    if (HasRenderOptions(values))
      throw UsageError("--check takes a stereogram and one depth input, and no other options");
    if (values.inputs.size() != 1)
      throw UsageError("--check needs exactly one depth input after the stereogram, not " +
                       std::to_string(values.inputs.size()));
    return options;
  }

  if (values.inputs.empty()) throw UsageError("no depth input given");
  if (!values.output) throw UsageError("no output given: -o OUT.png, or -o DIR/ for several");
  options.output = *values.output;
  if (values.pattern) options.settings.pattern_kind = PatternKindOf(*values.pattern);
  if (values.mode) options.settings.mode = RenderModeOf(*values.mode);
  if (values.palette) SetPalette(*values.palette, options.settings);
  if (values.clock) {
    options.settings.clock_hundredths = ParseClockTime(*values.clock);
    if (!options.settings.clock_hundredths)
      throw UsageError("\"" + *values.clock + "\" is not a time HH:MM:SS.hh for --clock");
  }
  options.verify = values.verify;
  return options;
}

}  // namespace dotveil
