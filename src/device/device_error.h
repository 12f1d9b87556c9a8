// A numbered failure of a device operation. Every one of them reaches the program's single error
// handler; only the end of a text file (62) lets the program carry on.
#pragma once

#include <stdexcept>
#include <string>

namespace dotveil {

namespace error_number {
inline constexpr int kIllegalCall = 5;        // argument out of range, shell could not start
inline constexpr int kOutOfMemory = 7;        // no memory to start the shell
inline constexpr int kSubscriptOutOfRange = 9;  // a block position beyond its store
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;       // memory-image file shorter than its header says
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;      // end of file before a text field
inline constexpr int kBadRecordNumber = 63;   // byte position 0 or negative
inline constexpr int kBadFileName = 64;
inline constexpr int kAccessDenied = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace error_number

class DeviceError : public std::runtime_error {
 public:
  explicit DeviceError(int number)
      : std::runtime_error("device error " + std::to_string(number)), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

}  // namespace dotveil
