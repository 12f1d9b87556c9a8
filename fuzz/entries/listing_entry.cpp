// The listing file of the file chooser: the input written as the listing and read as both
// chooser variants read it, each entry line made into a file name and a display name, and in
// the data set variant each named descriptor looked up, as the chooser shows descriptions.
#include "depth/data_set_files.h"
#include "depth/file_chooser.h"
#include "device/file_system.h"
#include "fuzz_session.h"

namespace dotveil::fuzz {

namespace {

constexpr std::size_t kDisplayNameWidth = 14;

// The answers a listed name may get when its descriptor is opened: it is missing, or it is no
// name the program accepts.
bool IsProperRefusal(int number) {
  return number == error_number::kFileNotFound || number == error_number::kBadFileName;
}

}  // namespace

Outcome RunListing(Bytes input) {
  Outcome outcome;
  outcome.checksum = kFoldStart;
  for (ChooserVariant variant : {ChooserVariant::PcxPicture, ChooserVariant::DataSet}) {
    FuzzSession session("listing");
    session.WriteFile(kListingFileName, input);
    Device& device = session.device();
    const char* key_word = variant == ChooserVariant::DataSet ? "RDS " : "PCX ";
    try {
      const std::vector<std::string> lines = ReadListing(device, session.state().end_of_file, variant);
      if (lines.size() > static_cast<std::size_t>(kMaxChooserEntries))
        outcome.broken = "more entries than the chooser shows";
      for (const std::string& line : lines) {
        if (line.find(key_word) == std::string::npos)
          outcome.broken = "an entry line without the key word";
        const std::string name = ListedFileName(line, variant);
        const std::string display = ListedDisplayName(name);
        if (name.empty() || name.find(' ') != std::string::npos)
          outcome.broken = "a listed file name that is empty or holds a blank";
        if (display.size() < kDisplayNameWidth || display.substr(1, name.size()) != name)
          outcome.broken = "a display name that is not the padded file name";
        outcome.checksum = Fold(Fold(outcome.checksum, name), display);
        if (variant != ChooserVariant::DataSet) continue;
        try {
          outcome.checksum = Fold(outcome.checksum, ReadDataSetDescription(device, name));
        } catch (const DeviceError& error) {
          if (!IsProperRefusal(error.number())) throw;
        }
      }
    } catch (const DeviceError& error) {
      outcome.error = error.number();
    }
  }
  return outcome;
}

}  // namespace dotveil::fuzz
