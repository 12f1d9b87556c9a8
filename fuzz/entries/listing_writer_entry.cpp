// The folder listing as the shell command "dir *.EXT>temp.tmp" writes it, over folders of file
// names of every kind: blanks, commas, quotes, characters beyond ASCII and control characters,
// names that share a short alias, links within the folder and out of it, folders and named
// pipes. Each input line makes one folder entry: its first byte says what the entry is, the rest
// is its name. The listing is then read as the chooser reads it, and every entry it offers must
// open, as the chooser would open it, one of the folder's own regular files of the extension:
// no entry twice, none left out while the chooser has room, and nothing outside the folder.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "depth/file_chooser.h"
#include "device/file_names.h"
#include "fuzz_session.h"

namespace dotveil::fuzz {

namespace {

namespace fs = std::filesystem;

constexpr char kLineSeparator = '\n';
constexpr std::size_t kMostEntries = 40;
constexpr const char* kOutsideName = "outside.PCX";

enum class EntryKind { File, LinkWithin, LinkOutside, Folder, Pipe, DanglingLink };
constexpr int kEntryKinds = 6;

struct PlannedEntry {
  EntryKind kind;
  std::string name;
};

std::vector<PlannedEntry> EntriesOf(Bytes input) {
  std::vector<PlannedEntry> entries;
  std::string line;
  const auto finish = [&] {
    if (line.size() >= 2 && entries.size() < kMostEntries) {
      PlannedEntry entry{static_cast<EntryKind>(static_cast<unsigned char>(line[0]) % kEntryKinds),
                         line.substr(1)};
      // No separators or NUL in a name, and not the names the run itself uses.
      std::replace(entry.name.begin(), entry.name.end(), '/', '_');
      std::replace(entry.name.begin(), entry.name.end(), '\0', '_');
      if (entry.name != "." && entry.name != ".." && entry.name != kListingFileName &&
          !file_names::EqualIgnoringCase(entry.name, kListingFileName))
        entries.push_back(entry);
    }
    line.clear();
  };
  for (std::uint8_t byte : input) {
    if (byte == kLineSeparator)
      finish();
    else
      line.push_back(static_cast<char>(byte));
  }
  finish();
  return entries;
}

// A name the listing offers: of the extension, and not hidden (a leading dot, as the program's
// own temporary files have, keeps a name out of the listing).
bool IsListable(const std::string& name) {
  return name.front() != '.' && file_names::EqualIgnoringCase(file_names::ExtensionOf(name), "PCX");
}

// Makes the entries; the regular files and the links to them within the folder get contents of
// their own, so that what a listed name opens can be told apart. Returns the contents that a
// listed name may open.
std::set<std::string> MakeEntries(const fs::path& folder, const std::vector<PlannedEntry>& entries,
                                  const fs::path& outside) {
  std::set<std::string> reachable;
  int number = 0;
  for (const PlannedEntry& entry : entries) {
    const fs::path path = folder / entry.name;
    std::error_code error;
    if (fs::exists(fs::symlink_status(path, error))) continue;
    const std::string content = "entry " + std::to_string(number++);
    switch (entry.kind) {
      case EntryKind::File: {
        // A name the system cannot hold (longer than it allows) makes no entry at all.
        std::ofstream file(path, std::ios::binary);
        file << content;
        if (file && IsListable(entry.name)) reachable.insert(content);
        break;
      }
      case EntryKind::LinkWithin: {
        const std::string target = "target-" + std::to_string(number);
        std::ofstream(folder / target, std::ios::binary) << content;
        fs::create_symlink(target, path, error);
        if (!error && IsListable(entry.name)) reachable.insert(content);
        break;
      }
      case EntryKind::LinkOutside:
        fs::create_symlink(outside, path, error);
        break;
      case EntryKind::Folder:
        fs::create_directory(path, error);
        break;
      case EntryKind::Pipe:
        mkfifo(path.c_str(), 0600);
        break;
      case EntryKind::DanglingLink:
        fs::create_symlink("missing-" + std::to_string(number), path, error);
        break;
    }
  }
  return reachable;
}

}  // namespace

Outcome RunListingWriter(Bytes input) {
  FuzzSession session("listing_writer");
  // The file the outward links lead to, in a folder of its own beside the run's.
  const fs::path outside_folder = session.folder().parent_path() / "listing_writer_outside";
  std::error_code ignored;
  fs::create_directory(outside_folder, ignored);
  const fs::path outside = outside_folder / kOutsideName;
  std::ofstream(outside, std::ios::binary) << "outside";
  const std::set<std::string> reachable =
      MakeEntries(session.folder(), EntriesOf(input), outside);
  Device& device = session.device();
  Outcome outcome;
  outcome.checksum = kFoldStart;
  try {
    device.RunShellCommand("dir *.PCX>temp.tmp");
    std::int16_t end_of_file = 0;
    const std::vector<std::string> lines =
        ReadListing(device, end_of_file, ChooserVariant::PcxPicture);
    std::set<std::string> opened;
    for (const std::string& line : lines) {
      const std::string name = ListedFileName(line, ChooserVariant::PcxPicture);
      device.OpenFile(1, name, FileMode::ForBytes);
      const std::string content = device.ReadAt(1, 1, 64);
      device.CloseFile(1);
      const std::string shown = content.substr(0, content.find('\0'));
      if (shown == "outside") outcome.broken = "a listed name opens a file outside the folder";
      else if (!reachable.contains(shown))
        outcome.broken = "a listed name opens no regular file of the extension: " + name;
      else if (!opened.insert(shown).second)
        outcome.broken = "two listed names open the same file";
      outcome.checksum = Fold(outcome.checksum, line);
    }
    const std::size_t room = static_cast<std::size_t>(kMaxChooserEntries);
    if (opened.size() < std::min(reachable.size(), room))
      outcome.broken = "a regular file of the extension is not offered";
  } catch (const DeviceError& error) {
    outcome.error = error.number();
  }
  return outcome;
}

}  // namespace dotveil::fuzz
