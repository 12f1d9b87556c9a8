// Where an installed Dotveil keeps its data files and samples (share/dotveil of its prefix),
// found from the running program's own place, so that a prefix moved elsewhere still works. A
// build tree is laid out the same way: bin/ beside share/dotveil.
#pragma once

#include <filesystem>

namespace dotveil {

// The folder that holds the data files (and the samples/ folder), as seen from the folder of the
// running executable. Throws std::runtime_error when the executable's place cannot be read.
std::filesystem::path InstalledDataFolder();

// The same, from a given folder of executables (for tests).
std::filesystem::path DataFolderBeside(const std::filesystem::path& program_folder);

}  // namespace dotveil
