#include "hosts/web/user_files.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "device/file_names.h"
#include "hosts/common/replace_file.h"

namespace dotveil {

namespace {

constexpr std::array<std::string_view, 5> kAddableExtensions = {"PCX", "PAL", "RDS", "D1", "D2"};

}  // namespace

bool IsAddableFileName(std::string_view name) {
  if (!file_names::IsValidFileName(name)) return false;
  const std::string_view extension = file_names::ExtensionOf(name);
  for (std::string_view addable : kAddableExtensions)
    if (file_names::EqualIgnoringCase(extension, addable)) return true;
  return false;
}

std::string AddUserFile(const std::filesystem::path& folder, std::string_view name,
                        std::span<const std::uint8_t> bytes) {
  if (!IsAddableFileName(name))
    return std::string(name) + " was not added: only PCX pictures, PAL palettes and data set " +
           "files (RDS, d1, d2) can be added";
  try {
    WriteFileReplacing(folder / std::string(name), [&](std::FILE* file) -> std::string {
      if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return std::strerror(errno);
      return {};
    });
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
  return {};
}

}  // namespace dotveil
