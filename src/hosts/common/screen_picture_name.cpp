/*
 * Finds the next picture name by scanning the folder once, reading the number out of each matching
 * name and marking it as taken. The folder is read afresh on each call and nothing is created, so
 * two calls with no picture saved between them give the same name.
 */
#include "hosts/common/screen_picture_name.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>
#include <vector>

#include "device/file_names.h"

namespace dotveil {

namespace {

constexpr std::string_view kPrefix = "DOTV";
constexpr std::string_view kExtension = ".PNG";
constexpr std::size_t kDigits = 4;

// The number of a name of the form DOTVnnnn.PNG in any case, or nullopt.
std::optional<int> PictureNumber(const std::string& name) {
  // The exact length, 4 + 4 + 4 = 12, keeps the digit indexes below in range and turns away
  // DOTV00001.PNG.
  if (name.size() != kPrefix.size() + kDigits + kExtension.size()) return std::nullopt;
  const std::string upper = file_names::UpperCase(name);
  if (!upper.starts_with(kPrefix) || !upper.ends_with(kExtension)) return std::nullopt;
  int number = 0;
  for (std::size_t i = kPrefix.size(); i < kPrefix.size() + kDigits; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(upper[i]))) return std::nullopt;
    number = number * 10 + (upper[i] - '0');
  }
  // Four digits above zero give 1 to 9999, so the result can index taken directly.
  if (number < 1) return std::nullopt;
  return number;
}

}  // namespace

std::string ScreenPictureName(int number) {
  char digits[kDigits + 1] = {};
  std::snprintf(digits, sizeof digits, "%04d", number);
  return std::string(kPrefix) + digits + std::string(kExtension);
}

std::optional<std::string> NextScreenPictureName(const std::filesystem::path& folder) {
  std::vector<bool> taken(kMaxScreenPictureNumber + 1, false);
  int highest = 0;
  std::error_code error;
  // The error_code forms report a failure through error instead of throwing; a scan that breaks
  // off midway is discarded below, since its highest number could be too low.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (const std::optional<int> number = PictureNumber(entry->path().filename().string())) {
      taken[static_cast<std::size_t>(*number)] = true;
      highest = std::max(highest, *number);
    }
  }
  if (error) return std::nullopt;
  // With 0001 and 0007 present this gives 0008; gaps are filled only once 9999 exists.
  if (highest < kMaxScreenPictureNumber) return ScreenPictureName(highest + 1);
  for (int number = 1; number <= kMaxScreenPictureNumber; ++number)
    if (!taken[static_cast<std::size_t>(number)]) return ScreenPictureName(number);
  return std::nullopt;
}

}  // namespace dotveil
