// Depth inputs from the installed samples: a name without a folder part that the current folder
// does not have is taken from the samples that an installation keeps beside its data files
// (share/dotveil/samples, found from the program's own place), so that
// "dotveil-render SPHERE.PCX -o sphere.png" works in any folder. Each such input is reported.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace dotveil {

// Replaces, in inputs, each bare name that is missing from current_folder but present in
// samples_folder by the sample's path, and says so on err.
void TakeMissingInputsFromSamples(std::vector<std::string>& inputs,
                                  const std::filesystem::path& current_folder,
                                  const std::filesystem::path& samples_folder, std::ostream& err);

// The installation's samples folder, or an empty path when the program's place is unknown.
std::filesystem::path InstalledSamplesFolder();

}  // namespace dotveil
