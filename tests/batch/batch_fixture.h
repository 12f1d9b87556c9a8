// What the command tests share: dotveil-render run in-process with its output captured, the
// dome written as a data set, and a PNG picture compared with a screen, colour number by colour
// number and palette entry by palette entry.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "classic/classic_picture.h"
#include "hosts/batch/batch_run.h"
#include "pictures/png_picture.h"

namespace dotveil::testing {

struct CliResult {
  int status = 0;
  std::string out;
  std::string err;
};

// The alarm set in a child process that must answer without waiting: running out of it kills
// the child, which fails its test instead of holding the run.
inline constexpr unsigned kSecondsToAnswer = 20;

inline CliResult RunCli(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunBatch(arguments, out, err);
  return {status, out.str(), err.str()};
}

// BASE.RDS with BASE.d1 and BASE.d2 holding the dome, in folder.
void WriteDomeDataSet(const std::filesystem::path& folder, const std::string& base);

// The written picture is the screen: same size, same colour numbers, and each palette entry
// the screen's 6-bit levels widened to 8 bits.
void ExpectPictureIsScreen(const std::filesystem::path& png, const FrameCopy& screen);

}  // namespace dotveil::testing
