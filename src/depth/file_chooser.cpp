// The file chooser: the shell's listing of one extension read into at most 18 entries, shown in
// a framed text-screen list with a highlight bar moved by the cursor keys, chosen with Enter.
#include "depth/file_chooser.h"

#include <string_view>
#include <vector>

#include "depth/data_set_files.h"
#include "device/box_drawing.h"

namespace dotveil {

namespace {

constexpr int kChannel = 1;

struct ChooserParameters {
  const char* shell_command;
  const char* entry_key_word;  // a listing line holding it names a file
  const char* extension;
  const char* title;
  const char* nothing_listed;
  bool shows_descriptions;
};

constexpr ChooserParameters kPcxParameters = {
    "dir *.PCX>temp.tmp", "PCX ", ".PCX", "Load PCX", "No .PCX files in current directory!", false};
constexpr ChooserParameters kDataSetParameters = {
    "dir *.RDS>temp.tmp", "RDS ", ".RDS", "Load Data", "No .RDS files in current directory!", true};

// The listing's summary line (a count of files and bytes) holds this and ends the listing.
constexpr std::string_view kSummaryKeyWord = "file";

// The listing line's name columns: the name padded to 8, a blank, the 3-letter extension.
constexpr std::size_t kListedNameColumns = 12;
constexpr std::size_t kExtensionDotIndex = 8;
constexpr std::size_t kDisplayNameWidth = 14;

// Screen layout, rows and columns from 1.
constexpr int kTextColumns = 80;
constexpr int kTitleRow = 2;
constexpr int kTitleColumn = 35;
constexpr int kSeparatorRow = 3;
constexpr int kBottomRow = 23;
constexpr int kFirstEntryRow = 5;  // entry k stands at row k + 4
constexpr int kEntryColumn = 4;
// The print zone that follows the 14-character name at column 4: descriptions start there, and
// one of up to 51 characters ends inside the frame.
constexpr int kDescriptionColumn = 2 * kPrintZoneWidth + 1;  // the third print zone
constexpr std::size_t kWidestShownDescription = kTextColumns - kDescriptionColumn;

constexpr int kWhite = 15;
constexpr int kLightGrey = 7;
constexpr int kBlack = 0;

struct Entry {
  std::string file_name;     // NAME.EXT
  std::string display_name;  // a blank, NAME.EXT, blanks up to 14 characters
  std::string second_column;
};

const ChooserParameters& ParametersOf(ChooserVariant variant) {
  return variant == ChooserVariant::DataSet ? kDataSetParameters : kPcxParameters;
}

bool Holds(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// The entry lines of the listing file, the first kMaxChooserEntries of them. Empty when the
// listing ended without its summary line or named no file. Only what this read of the listing
// meets counts as its end, never an end of file left over from another file.
std::vector<std::string> ReadListingLines(Device& device, std::int16_t& end_of_file,
                                          const ChooserParameters& parameters) {
  std::vector<std::string> entries;
  device.OpenFile(kChannel, kListingFileName, FileMode::ForInput);
  for (;;) {
    end_of_file = 0;
    std::optional<std::string> field = device.ReadField(kChannel);
    if (!field) {
      end_of_file = 0;
      entries.clear();
      break;
    }
    if (Holds(*field, parameters.entry_key_word)) {
      // Only the first entries can be shown; the ones after them are passed over.
      if (entries.size() < static_cast<std::size_t>(kMaxChooserEntries))
        entries.push_back(std::move(*field));
      continue;  // the next line goes into a fresh slot, so an entry never ends the listing
    }
    if (Holds(*field, kSummaryKeyWord)) break;
  }
  device.CloseFile(kChannel);
  return entries;
}

// NAME.EXT from a listing line: "PICTURE  PCX" gives PICTURE.PCX, "LANDSCAP PCX" LANDSCAP.PCX.
std::string FileNameOf(std::string_view listing_line, const char* extension) {
  std::string name(listing_line.substr(0, kListedNameColumns));
  name.resize(kListedNameColumns, ' ');
  name[kExtensionDotIndex] = '.';
  const std::size_t blank = name.find(' ');
  if (blank != std::string::npos) {
    name.resize(blank);
    name += extension;
  }
  return name;
}

std::string DisplayNameOf(std::string_view file_name) {
  std::string display = " " + std::string(file_name);
  if (display.size() < kDisplayNameWidth) display.resize(kDisplayNameWidth, ' ');
  return display;
}

std::vector<Entry> MakeEntries(Device& device, const std::vector<std::string>& listing_lines,
                               const ChooserParameters& parameters) {
  std::vector<Entry> entries;
  for (const std::string& line : listing_lines) {
    Entry entry;
    entry.file_name = FileNameOf(line, parameters.extension);
    if (parameters.shows_descriptions) {
      entry.second_column = ReadDataSetDescription(device, entry.file_name);
      // Shown whole where it fits; a longer text would cross the frame onto the rows below.
      if (entry.second_column.size() > kWidestShownDescription)
        entry.second_column.resize(kWidestShownDescription);
    }
    entry.display_name = DisplayNameOf(entry.file_name);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string BorderRow(char left, char right) {
  std::string row(static_cast<std::size_t>(kTextColumns), box::kHorizontal);
  row.front() = left;
  row.back() = right;
  return row;
}

void PrintAt(Device& device, int row, int column, std::string_view text) {
  device.SetTextPosition(row, column);
  device.PrintText(text, TextEnding::NoBreak);
}

void DrawFrame(Device& device, const char* title) {
  device.SetTextColour(kWhite, kBlack);
  device.ClearScreen();
  PrintAt(device, 1, 1, BorderRow(box::kTopLeft, box::kTopRight));
  PrintAt(device, kSeparatorRow, 1, BorderRow(box::kLeftTee, box::kRightTee));
  PrintAt(device, kBottomRow, 1, BorderRow(box::kBottomLeft, box::kBottomRight));
  const std::string_view vertical(&box::kVertical, 1);
  for (int row = kTitleRow; row < kBottomRow; ++row) {
    if (row == kSeparatorRow) continue;
    PrintAt(device, row, 1, vertical);
    PrintAt(device, row, kTextColumns, vertical);
  }
  PrintAt(device, kTitleRow, kTitleColumn, title);
}

int RowOf(int entry_number) { return kFirstEntryRow + entry_number - 1; }

void DrawEntries(Device& device, const std::vector<Entry>& entries) {
  device.SetTextColour(kLightGrey, kBlack);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    device.SetTextPosition(RowOf(static_cast<int>(k) + 1), kEntryColumn);
    device.PrintText(entries[k].display_name, TextEnding::NextZone);
    device.PrintText(entries[k].second_column, TextEnding::LineEnd);
  }
}

void DrawName(Device& device, const std::vector<Entry>& entries, int entry_number,
              bool highlighted) {
  if (highlighted)
    device.SetTextColour(kBlack, kLightGrey);
  else
    device.SetTextColour(kLightGrey, kBlack);
  PrintAt(device, RowOf(entry_number), kEntryColumn,
          entries[static_cast<std::size_t>(entry_number) - 1].display_name);
}

void DrawBar(Device& device, const std::vector<Entry>& entries, int previous, int current) {
  DrawName(device, entries, previous, false);
  DrawName(device, entries, current, true);
}

// Moves the bar until Enter; the number of the chosen entry.
int RunSelection(Device& device, const std::vector<Entry>& entries) {
  const int count = static_cast<int>(entries.size());
  int current = 1;
  int previous = 1;
  DrawBar(device, entries, previous, current);
  for (;;) {
    const Key key = AsciiUpper(device.WaitKey());
    previous = current;
    const bool chosen = key == CharKey(key_char::kEnter);
    if (IsScanKey(key, scan::kUp) && current > 1) --current;
    if (IsScanKey(key, scan::kDown) && current < count) ++current;
    DrawBar(device, entries, previous, current);
    if (chosen) return current;
  }
}

}  // namespace

std::vector<std::string> ReadListing(Device& device, std::int16_t& end_of_file,
                                     ChooserVariant variant) {
  return ReadListingLines(device, end_of_file, ParametersOf(variant));
}

std::string ListedFileName(std::string_view listing_line, ChooserVariant variant) {
  return FileNameOf(listing_line, ParametersOf(variant).extension);
}

std::string ListedDisplayName(std::string_view file_name) { return DisplayNameOf(file_name); }

std::optional<std::string> ChooseFile(Device& device, DataSet& current, std::int16_t& end_of_file,
                                      ChooserVariant variant) {
  const ChooserParameters& parameters = ParametersOf(variant);

  device.ClearScreen();
  device.SetScreenMode(ScreenMode::Text80x25);
  device.SetTextColour(kBlack, kBlack);  // whatever the shell writes stays invisible
  device.RunShellCommand(parameters.shell_command);
  device.SetTextColour(kWhite, kBlack);

  // A listing with a summary line but no entry is treated like no listing at all: there is
  // nothing to choose, and an empty choice would only fail to open later.
  const std::vector<std::string> listing_lines = ReadListing(device, end_of_file, variant);
  if (listing_lines.empty()) {
    device.PrintText("", TextEnding::LineEnd);
    device.PrintText(parameters.nothing_listed, TextEnding::LineEnd);
    device.WaitForKey();
    return std::nullopt;
  }

  const std::vector<Entry> entries = MakeEntries(device, listing_lines, parameters);
  DrawFrame(device, parameters.title);
  DrawEntries(device, entries);
  const int chosen = RunSelection(device, entries);

  const std::string& file_name = entries[static_cast<std::size_t>(chosen) - 1].file_name;
  current.file_name = file_name;
  return file_name;
}

}  // namespace dotveil
