/*
 * Rewrites the list of inputs in place, swapping a bare name for the path of an installed sample
 * only when the current folder has no such entry. An empty samples folder turns the search off,
 * which is how an unknown program place ends up harmless to the run.
 */
#include "hosts/batch/installed_samples.h"

#include <stdexcept>
#include <system_error>

#include "hosts/common/data_folder.h"

namespace dotveil {

namespace fs = std::filesystem;

void TakeMissingInputsFromSamples(std::vector<std::string>& inputs, const fs::path& current_folder,
                                  const fs::path& samples_folder, std::ostream& err) {
  if (samples_folder.empty()) return;
  for (std::string& input : inputs) {
    const fs::path name(input);
    if (input.empty() || name.has_parent_path() || !name.has_filename()) continue;
    std::error_code error;
    // The link itself is asked about, not its target, so a dangling link in the current folder
    // still counts as present and no sample replaces it.
    if (fs::exists(fs::symlink_status(current_folder / name, error))) continue;
    const fs::path sample = samples_folder / name;
    if (!fs::is_regular_file(sample, error)) continue;
    err << "dotveil-render: " << input << " is not in the current folder; taking the installed sample "
        << sample.string() << '\n';
    input = sample.string();
  }
}

fs::path InstalledSamplesFolder() {
  try {
    return InstalledDataFolder() / "samples";
  } catch (const std::runtime_error&) {
    return {};
  }
}

}  // namespace dotveil
