// dotveil-render's options, each declared once, one row each: its names, the value it takes, its
// default and one line of help. --help lists them from here, the parser learns from here which
// names exist and which of them take a value, and the tests hold the bash completion and the
// manual's list of options to --help.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/help_text.h"

namespace dotveil {

// Inputs drawn at once: each holds a screen and its picture, about a megabyte.
inline constexpr int kMaxJobs = 1024;

struct BatchOption {
  std::string names;     // every name of the option, the short one first: "-j, --jobs"
  std::string argument;  // its value as --help shows it; empty for a switch
  std::string wants;     // what the value must be, said when it is missing
  std::string fallback;  // the default, as --help states it; empty when there is none
  std::string help;      // one line, wrapped by --help

  bool IsNamed(std::string_view name) const;
  bool TakesValue() const { return !argument.empty(); }
};

// In the order --help lists them.
const std::vector<BatchOption>& BatchOptionTable();

// The row of one name ("--jobs", "-j"); null for a name that is no option.
const BatchOption* FindBatchOption(std::string_view name);

// The lines of --help's option list, one row after the other.
std::string BatchOptionList();

}  // namespace dotveil
