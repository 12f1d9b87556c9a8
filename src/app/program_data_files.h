// The files the program reads from its working folder at start and in its menus, and the folder
// the window program lays out for them in the user's home when the current folder lacks them.
#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "app/banner.h"
#include "app/screens.h"
#include "pattern/pattern_preview.h"

namespace dotveil {

// As a command line names it: the home folder expands it.
inline constexpr const char* kHomeWorkFolder = "~/Dotveil";

// The banner, the title and the three pattern previews, in that order.
inline std::vector<std::string> ProgramDataFileNames() {
  std::vector<std::string> names = {kBannerFileName, kTitleFileName};
  names.insert(names.end(), std::begin(kPatternFileNames), std::end(kPatternFileNames));
  return names;
}

// The same names as a message lists them: "dotveil.dat, vis.dat, ...".
inline std::string ListedProgramDataFiles() {
  std::string listed;
  for (const std::string& name : ProgramDataFileNames())
    listed += (listed.empty() ? "" : ", ") + name;
  return listed;
}

}  // namespace dotveil
