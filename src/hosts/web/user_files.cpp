#include "hosts/web/user_files.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "device/file_names.h"
#include "files/replace_file.h"

namespace dotveil {

namespace {

constexpr std::uintmax_t kMebibyte = std::uintmax_t{1} << 20;

struct AddableKind {
  std::string_view extension;
  std::uintmax_t most_bytes;
};

// A PCX picture is read up to 128 KB, a palette is 768 bytes, a data set's descriptor a few
// lines and its plane files 64 KB each.
constexpr std::array<AddableKind, 5> kAddableKinds = {{{"PCX", 16 * kMebibyte},
                                                       {"PAL", 1 * kMebibyte},
                                                       {"RDS", 1 * kMebibyte},
                                                       {"D1", 16 * kMebibyte},
                                                       {"D2", 16 * kMebibyte}}};

const AddableKind* KindOf(std::string_view name) {
  if (!file_names::IsValidFileName(name)) return nullptr;
  const std::string_view extension = file_names::ExtensionOf(name);
  for (const AddableKind& kind : kAddableKinds)
    if (file_names::EqualIgnoringCase(extension, kind.extension)) return &kind;
  return nullptr;
}

}  // namespace

bool IsAddableFileName(std::string_view name) { return KindOf(name) != nullptr; }

std::uintmax_t MostAddableBytes(std::string_view name) {
  const AddableKind* kind = KindOf(name);
  return kind ? kind->most_bytes : 0;
}

std::string RefusalBeforeReading(std::string_view name, std::uintmax_t size) {
  const AddableKind* kind = KindOf(name);
  if (!kind)
    return std::string(name) + " was not added: only PCX pictures, PAL palettes and data set " +
           "files (RDS, d1, d2) can be added";
  if (size > kind->most_bytes)
    return std::string(name) + " was not added: it is larger than " +
           std::to_string(kind->most_bytes / kMebibyte) + " MB, the most a " +
           std::string(kind->extension) + " file may be";
  return {};
}

std::string AddableLimitsTable() {
  std::string table;
  for (const AddableKind& kind : kAddableKinds)
    table += (table.empty() ? "" : ",") + std::string(kind.extension) + " " +
             std::to_string(kind.most_bytes);
  return table;
}

std::string AddUserFile(const std::filesystem::path& folder, std::string_view name,
                        std::span<const std::uint8_t> bytes) {
  if (std::string refusal = RefusalBeforeReading(name, bytes.size()); !refusal.empty())
    return refusal;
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
