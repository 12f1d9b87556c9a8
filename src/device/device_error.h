// A numbered failure of a device operation. Every one of them reaches the program's single error
// handler; only the end of a text file (62) lets the program carry on.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace dotveil {

namespace error_number {
inline constexpr int kIllegalCall = 5;          // argument out of range, shell could not start
inline constexpr int kOutOfMemory = 7;          // no memory to start the shell
inline constexpr int kSubscriptOutOfRange = 9;  // a block position beyond its store
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;  // memory-image file shorter than its header says
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;     // end of file before a text field
inline constexpr int kBadRecordNumber = 63;  // byte position 0 or negative
inline constexpr int kBadFileName = 64;
inline constexpr int kAccessDenied = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace error_number

// The error's name in a report, such as "File Not Found"; "Device Error" for a number the
// program does not raise.
std::string_view ErrorName(int number);

class DeviceError : public std::runtime_error {
 public:
  explicit DeviceError(int number)
      : std::runtime_error("device error " + std::to_string(number)), number_(number) {}
  int number() const { return number_; }

  // What the program was doing with which file, for a report that the screen has no room for:
  // "reading" and "SPHERE.d2". The first one named stays.
  void NameFile(std::string_view operation, std::string_view file_name) {
    if (!operation_.empty()) return;
    operation_ = operation;
    file_name_ = file_name;
  }
  const std::string& operation() const { return operation_; }
  const std::string& file_name() const { return file_name_; }

 private:
  int number_;
  std::string operation_;
  std::string file_name_;
};

}  // namespace dotveil
