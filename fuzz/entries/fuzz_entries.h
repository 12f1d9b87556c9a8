// The ways in which arbitrary bytes reach the program: as a file it reads (a PCX picture, a
// memory image, a descriptor, the listing) or as keys typed at a prompt. Each entry puts the
// bytes where the program would find them, runs the program's own code on them, checks what
// came out against the rules of the format, and folds the result into a checksum so that none
// of the work can be left out. The fuzz targets and the robustness tests share these entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dotveil::fuzz {

struct Outcome {
  int error = 0;       // the DeviceError number the input ended with, 0 for none
  std::string broken;  // a rule of the format the result did not keep; empty when all held
  std::uint64_t checksum = 0;
};

using Bytes = std::span<const std::uint8_t>;
using EntryFunction = Outcome (*)(Bytes input);

struct Entry {
  std::string_view name;  // the fuzz target's name and the folder of its inputs
  EntryFunction run;
  std::vector<int> expected_errors;  // numbers that are a proper answer to a bad input
};

const std::vector<Entry>& Entries();
// nullptr for an unknown name.
const Entry* FindEntry(std::string_view name);
// Why the outcome is a fault (an unexpected error number or a broken rule), or "" when it is
// a proper answer.
std::string FaultOf(const Entry& entry, const Outcome& outcome);

// The entries themselves.
Outcome RunPcxPicture(Bytes input);
Outcome RunPaletteFile(Bytes input);
Outcome RunDepthPlane(Bytes input);
Outcome RunPatternPreview(Bytes input);
Outcome RunBanner(Bytes input);
Outcome RunTitle(Bytes input);
Outcome RunDescriptor(Bytes input);
Outcome RunFieldReader(Bytes input);
Outcome RunKeyboardLine(Bytes input);
Outcome RunListing(Bytes input);
Outcome RunListingWriter(Bytes input);
Outcome RunPngDepthMap(Bytes input);
Outcome RunStereogramCheck(Bytes input);
Outcome RunHeadlessScript(Bytes input);
Outcome RunRenderCommandLine(Bytes input);
Outcome RunModelFile(Bytes input);

// The input with the checksum of every whole PNG chunk in it put right.
std::vector<std::uint8_t> WithPngChecksumsMended(Bytes input);

// The source tree, and its fuzz/ folder: corpus/<name>/ holds the seeds, regressions/<name>/
// every input that once broke something.
std::filesystem::path SourceDir();
std::filesystem::path FuzzSourceDir();

}  // namespace dotveil::fuzz
