// Reporting a device error that ends the program, row by row, on whatever screen is active.
#include "app/error_handler.h"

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

}  // namespace dotveil
