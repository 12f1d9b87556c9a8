// The table of entries by name, what counts as a fault, and where their inputs are kept.
#include <algorithm>

#include "device/device_error.h"
#include "fuzz_entries.h"

namespace dotveil::fuzz {

// The table is built on the first call and lasts until the program ends, so a pointer taken into
// it by FindEntry stays good and is never the caller's to free.
const std::vector<Entry>& Entries() {
  using namespace error_number;
  // The list after each function holds the numbers FaultOf lets pass. With an empty list, an error
  // number other than 0 is a fault; depth_plane, for example, may end in kBadFileMode but not in
  // kIllegalCall.
  static const std::vector<Entry> entries = {
      {"pcx_picture", RunPcxPicture, {}},
      {"palette_file", RunPaletteFile, {kBadFileMode, kIllegalCall}},
      {"depth_plane", RunDepthPlane, {kBadFileMode}},
      {"pattern_preview", RunPatternPreview, {kBadFileMode, kIllegalCall}},
      {"banner", RunBanner, {kBadFileMode, kIllegalCall}},
      {"title", RunTitle, {kBadFileMode, kIllegalCall}},
      {"descriptor", RunDescriptor, {}},
      {"field_reader", RunFieldReader, {}},
      {"keyboard_line", RunKeyboardLine, {}},
      {"listing", RunListing, {}},
      {"listing_writer", RunListingWriter, {}},
      {"png_depth_map", RunPngDepthMap, {}},
      {"stereogram_check", RunStereogramCheck, {}},
      {"headless_script", RunHeadlessScript, {}},
      {"render_command_line", RunRenderCommandLine, {}},
      {"model_file", RunModelFile, {}},
  };
  return entries;
}

const Entry* FindEntry(std::string_view name) {
  // The match is exact, letter case included.
  for (const Entry& entry : Entries())
    if (entry.name == name) return &entry;
  return nullptr;
}

std::string FaultOf(const Entry& entry, const Outcome& outcome) {
  // A broken rule outranks the error number, so an expected error cannot hide it.
  if (!outcome.broken.empty()) return outcome.broken;
  if (outcome.error != 0 && std::find(entry.expected_errors.begin(), entry.expected_errors.end(),
                                      outcome.error) == entry.expected_errors.end())
    return "unexpected error " + std::to_string(outcome.error);
  return {};
}

// The path is fixed when the program is built, by a macro the build has to define.
std::filesystem::path SourceDir() { return DOTVEIL_SOURCE_DIR; }
std::filesystem::path FuzzSourceDir() { return SourceDir() / "fuzz"; }

}  // namespace dotveil::fuzz
