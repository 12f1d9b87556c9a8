// The directory listing that "dir *.EXT>temp.tmp" writes: a heading, one line per matching file
// (short name padded to 8, its extension, size and date), and a summary line holding "file".
// With no match the listing holds no line with "file" in lower case, which is how its reader
// tells that nothing was found.
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "device/file_io.h"
#include "device/file_names.h"
#include "device/file_system.h"

namespace dotveil {

namespace {

constexpr std::string_view kHeading = " Directory of the current folder";
constexpr std::string_view kNothingFound = "File not found";
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kSizeColumns = 14;
constexpr int kCountColumns = 9;
constexpr int kTotalColumns = 15;

std::string WithThousandsCommas(std::uintmax_t value) {
  std::string digits = std::to_string(value);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string RightAligned(std::string text, int columns) {
  if (text.size() < static_cast<std::size_t>(columns))
    text.insert(0, static_cast<std::size_t>(columns) - text.size(), ' ');
  return text;
}

std::string Padded(std::string text, std::size_t columns) {
  if (text.size() < columns) text.resize(columns, ' ');
  return text;
}

// dd-mm-yy  hh:mm in local time.
std::string DateAndTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d-%m-%y  %H:%M", &local);
  return text;
}

// "PICTURE  PCX        12,345 01-02-93  10:20"
std::string EntryLine(std::string_view short_name, std::uintmax_t size, std::time_t modified) {
  const std::size_t dot = short_name.find('.');
  std::string line = Padded(std::string(short_name.substr(0, dot)), file_names::kShortBaseChars);
  line += ' ';
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : short_name.substr(dot + 1);
  line += Padded(std::string(extension), file_names::kShortExtensionChars);
  line += RightAligned(WithThousandsCommas(size), kSizeColumns);
  line += ' ';
  line += DateAndTime(modified);
  return line;
}

}  // namespace

void FileSystem::WriteDirectoryListing(std::string_view extension) {
  std::string listing(kHeading);
  listing += kLineEnd;
  listing += kLineEnd;
  std::size_t count = 0;
  std::uintmax_t total_bytes = 0;
  for (const file_names::FolderName& entry :
       file_names::AssignShortNames(file_names::FolderEntryNames(folder_))) {
    if (!file_names::EqualIgnoringCase(file_names::ExtensionOf(entry.name), extension)) continue;
    // Only what opening the name would reach counts: no link out of the folder, no directory.
    const std::optional<std::filesystem::path> path =
        file_io::FollowWithinFolder(folder_, folder_ / entry.name);
    struct stat status {};
    if (!path || stat(path->c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    listing += EntryLine(entry.short_name, size, status.st_mtime);
    listing += kLineEnd;
    ++count;
    total_bytes += size;
  }
  if (count == 0) {
    listing += kNothingFound;
  } else {
    listing += RightAligned(std::to_string(count), kCountColumns) + " file(s)" +
               RightAligned(WithThousandsCommas(total_bytes), kTotalColumns) + " bytes";
  }
  listing += kLineEnd;

  // The listing is read back at once and rewritten by the next one: no need to wait for the disk.
  file_io::ReplacingFile file(folder_, Resolve(kListingFileName), file_io::Durability::Scratch);
  file.Write(listing);
  file.Commit();
}

}  // namespace dotveil
