// The names of the device error numbers, as a report on standard error spells them.
#include "device/device_error.h"

namespace dotveil {

// Each case returns a string literal, so the view stays valid for the whole run and the caller
// owns nothing.
std::string_view ErrorName(int number) {
  switch (number) {
    case error_number::kIllegalCall:
      return "Illegal Function Call";
    case error_number::kOutOfMemory:
      return "Out of Memory";
    case error_number::kSubscriptOutOfRange:
      return "Subscript Out of Range";
    case error_number::kFileNotFound:
      return "File Not Found";
    case error_number::kBadFileMode:
      return "Bad File Mode";
    // WriteErrorNumber falls back to 61 for failures other than denied access, so an EIO while
    // writing is reported under this name too.
    case error_number::kDiskFull:
      return "Disk Full";
    case error_number::kInputPastEnd:
      return "Input Past End of File";
    case error_number::kBadRecordNumber:
      return "Bad Record Number";
    case error_number::kBadFileName:
      return "Bad File Name";
    case error_number::kAccessDenied:
      return "Path/File Access Error";
    case error_number::kPathNotFound:
      return "Path Not Found";
    // A constant added to error_number without its own case ends up here, as do 0 and negative
    // numbers.
    default:
      return "Device Error";
  }
}

}  // namespace dotveil
