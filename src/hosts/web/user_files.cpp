#include "hosts/web/user_files.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/file_names.h"
#include "files/input_error.h"
#include "files/replace_file.h"
#include "inputs/depth_input.h"
#include "pictures/depth_pcx.h"
#include "pictures/jpeg_depth_map.h"

namespace dotveil {

namespace {

constexpr std::uintmax_t kMebibyte = std::uintmax_t{1} << 20;
// A PNG depth map is read sampled to the picture's 320 x 200 points: its file's size alone
// bounds what the page holds.
constexpr std::uintmax_t kMostPngBytes = 64 * kMebibyte;
constexpr std::string_view kPcxExtension = "PCX";

struct AddableKind {
  std::string_view extension;
  std::uintmax_t most_bytes;
  // The depth map reading of a picture saved as its PCX; nullopt for a file kept as it is.
  std::optional<DepthInputKind> depth_map = std::nullopt;
};

// A PCX picture is read up to 128 KB, a palette is 768 bytes, a data set's descriptor a few
// lines and its plane files 64 KB each; PNG and JPEG depth pictures are read up to their
// readers' limits.
constexpr std::array<AddableKind, 8> kAddableKinds = {
    {{kPcxExtension, 16 * kMebibyte},
     {"PAL", 1 * kMebibyte},
     {"RDS", 1 * kMebibyte},
     {"D1", 16 * kMebibyte},
     {"D2", 16 * kMebibyte},
     {"PNG", kMostPngBytes, DepthInputKind::PngDepthMap},
     {"JPG", kMaxJpegFileBytes, DepthInputKind::JpegDepthMap},
     {"JPEG", kMaxJpegFileBytes, DepthInputKind::JpegDepthMap}}};

const AddableKind* KindOf(std::string_view name) {
  if (!file_names::IsValidFileName(name)) return nullptr;
  const std::string_view extension = file_names::ExtensionOf(name);
  for (const AddableKind& kind : kAddableKinds)
    if (file_names::EqualIgnoringCase(extension, kind.extension)) return &kind;
  return nullptr;
}

std::string NotAdded(std::string_view name, const std::string& reason) {
  return std::string(name) + " was not added: " + reason;
}

// The picture's bytes as a file of the temporary folder for the readers, which read files; it is
// removed when this goes. The name is made unique by mkstemp, never from the user's name.
class ScratchFile {
 public:
  explicit ScratchFile(std::span<const std::uint8_t> bytes) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "dotveil-added-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
      throw std::runtime_error(std::string("no room to read it: ") + std::strerror(errno));
    path_ = pattern;
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t step = write(fd, bytes.data() + written, bytes.size() - written);
      if (step <= 0) {
        const int error = errno;
        close(fd);
        throw std::runtime_error(std::string("no room to read it: ") + std::strerror(error));
      }
      written += static_cast<std::size_t>(step);
    }
    close(fd);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<std::uint8_t> DepthPictureAsPcx(std::span<const std::uint8_t> bytes,
                                            DepthInputKind kind) {
  const ScratchFile scratch(bytes);
  return EncodeDepthPcx(ReadDepthMapPicture(scratch.path(), kind));
}

std::string WriteAddedFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  try {
    WriteFileReplacing(path, [&](std::FILE* file) -> std::string {
      if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return std::strerror(errno);
      return {};
    });
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
  return {};
}

}  // namespace

bool IsAddableFileName(std::string_view name) { return KindOf(name) != nullptr; }

std::uintmax_t MostAddableBytes(std::string_view name) {
  const AddableKind* kind = KindOf(name);
  return kind ? kind->most_bytes : 0;
}

std::string SavedNameOf(std::string_view name) {
  const AddableKind* kind = KindOf(name);
  if (!kind || !kind->depth_map) return std::string(name);
  const std::string_view extension = file_names::ExtensionOf(name);
  return std::string(name.substr(0, name.size() - extension.size())) + std::string(kPcxExtension);
}

std::string RefusalBeforeReading(std::string_view name, std::uintmax_t size) {
  const AddableKind* kind = KindOf(name);
  if (!kind)
    return NotAdded(name,
                    "only PCX, PNG and JPEG depth pictures, PAL palettes and data set files (RDS, "
                    "d1, d2) can be added");
  if (size > kind->most_bytes)
    return NotAdded(name, "it is larger than " + std::to_string(kind->most_bytes / kMebibyte) +
                              " MB, the most a " + std::string(kind->extension) + " file may be");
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
  const std::filesystem::path saved = folder / SavedNameOf(name);
  const std::optional<DepthInputKind> depth_map = KindOf(name)->depth_map;
  if (!depth_map) return WriteAddedFile(saved, bytes);
  std::vector<std::uint8_t> pcx;
  try {
    pcx = DepthPictureAsPcx(bytes, *depth_map);
  } catch (const std::runtime_error& failure) {
    return NotAdded(name, failure.what());
  }
  return WriteAddedFile(saved, pcx);
}

}  // namespace dotveil
