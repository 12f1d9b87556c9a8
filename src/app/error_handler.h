// The program's one error handler: the end of a text file lets the program carry on, every other
// device error number is reported on the screen and ends the program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "device/device.h"
#include "state/app_state.h"

namespace dotveil {

inline constexpr const char* kErrorRowStart = "Error number ";
inline constexpr const char* kErrorRowEnd = " has occured";
inline constexpr const char* kContactRow = "Write down the number and contact me.";
inline constexpr const char* kSubscriptRow = "Subscript out of range!!!";
inline constexpr const char* kBadFileNameRow = "Bad file name!!!!";
inline constexpr const char* kFileNotFoundRow = "File Not Found!!!!!";

// Error 62 sets the end-of-file flag and gives nullopt: the program goes on with its next step.
// Any other number is written on the screen as it stands and gives the program's end, with the
// rows written, in order, as plain text.
std::optional<ProgramEnd> HandleDeviceError(Device& device, AppState& state, int number);

// What a host adds on standard error, after the rows, about an error that ended the program:
// "dotveil: error 53 (File Not Found) reading SPHERE.d2", and for a missing data file of the
// program, where it was looked for and how a working folder is laid out.
std::vector<std::string> ErrorReportLines(const ProgramEnd& end, std::string_view program_name,
                                          const std::filesystem::path& folder);

// The number as PrintNumber writes it: sign position, digits, one trailing blank.
std::string NumberText(int number);

}  // namespace dotveil
