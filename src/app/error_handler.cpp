// Reporting a device error that ends the program, row by row, on whatever screen is active.
#include "app/error_handler.h"

#include <algorithm>

#include "app/program_data_files.h"
#include "device/file_names.h"

namespace dotveil {

std::string NumberText(int number) {
  const long value = number;
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

namespace {

// The rows after the number row, and whether the screen is cleared before them.
struct ReportTail {
  bool clear_first = false;
  std::vector<std::string> rows;
};

ReportTail TailFor(int number) {
  switch (number) {
    case error_number::kSubscriptOutOfRange:
      return {false, {"", kSubscriptRow}};
    case error_number::kBadFileName:
      return {false, {"", kBadFileNameRow}};
    case error_number::kFileNotFound:
      return {true, {kFileNotFoundRow}};
    default:
      return {};
  }
}

void WriteReport(Device& device, int number, const ReportTail& tail) {
  device.PrintText(kErrorRowStart, TextEnding::NoBreak);
  device.PrintNumber(number, TextEnding::NoBreak);
  device.PrintText(kErrorRowEnd, TextEnding::LineEnd);
  device.PrintText("", TextEnding::LineEnd);
  device.PrintText(kContactRow, TextEnding::LineEnd);
  if (tail.clear_first) device.ClearScreen();
  for (const std::string& row : tail.rows) device.PrintText(row, TextEnding::LineEnd);
}

}  // namespace

std::optional<ProgramEnd> HandleDeviceError(Device& device, AppState& state, int number) {
  if (number == error_number::kInputPastEnd) {
    state.end_of_file = 1;
    return std::nullopt;
  }
  // The program is ending: F10 must not replace the report with the exit screen.
  device.ArmQuitKey(device.quit_key_label(), nullptr);
  const ReportTail tail = TailFor(number);
  try {
    WriteReport(device, number, tail);
  } catch (const DeviceError&) {
    // The screen would not take the report; the program ends all the same and the host still
    // repeats the rows.
  }
  ProgramEnd end;
  end.reason = ProgramEnd::Reason::Error;
  end.error_number = number;
  end.error_rows = {kErrorRowStart + NumberText(number) + kErrorRowEnd, "", kContactRow};
  end.error_rows.insert(end.error_rows.end(), tail.rows.begin(), tail.rows.end());
  return end;
}

std::vector<std::string> ErrorReportLines(const ProgramEnd& end, std::string_view program_name,
                                          const std::filesystem::path& folder) {
  if (end.reason != ProgramEnd::Reason::Error) return {};
  const std::string prefix = std::string(program_name) + ": ";
  std::string first = prefix + "error " + std::to_string(end.error_number) + " (" +
                      std::string(ErrorName(end.error_number)) + ")";
  if (!end.error_operation.empty()) first += " " + end.error_operation + " " + end.error_file;
  std::vector<std::string> lines = {first};

  const std::vector<std::string> data_files = ProgramDataFileNames();
  const bool data_file_missing =
      end.error_number == error_number::kFileNotFound &&
      std::any_of(data_files.begin(), data_files.end(), [&](const std::string& name) {
        return file_names::EqualIgnoringCase(name, end.error_file);
      });
  if (data_file_missing) {
    lines.push_back(prefix + "the program's data files (" + ListedProgramDataFiles() +
                    ") are looked for in " + folder.string());
    lines.push_back(prefix + "--folder DIR lays out a working folder with them and works there, " +
                    "such as --folder " + kHomeWorkFolder);
  }
  return lines;
}

}  // namespace dotveil
