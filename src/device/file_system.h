// The file services of the current directory: text files read by field or by line and written by
// line, byte access at positions, memory-image files, and the directory listing that the shell
// command "dir *.EXT>temp.tmp" would write. Names are matched without regard to case, never leave
// the folder, and a name longer than 8.3 is also found under its short alias (NAME~1.EXT).
// Failures throw DeviceError; the end of a text file is reported as std::nullopt instead, so the
// caller can pass error 62 to the program's handler and carry on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/file_io.h"

namespace dotveil {

enum class FileMode { ForInput, ForOutput, ForBytes };

// The 7-byte header of every file of the system that is not text.
namespace memory_image {
inline constexpr std::uint8_t kIdentification = 0xFD;
inline constexpr std::size_t kHeaderBytes = 7;
inline constexpr std::size_t kLengthOffset = 5;
inline constexpr std::size_t kMaxDataBytes =
    65535;  // the most a length word can announce  // the data length, a little-endian word
// The number of data bytes the header announces.
inline std::size_t DataLength(std::span<const std::byte, kHeaderBytes> header) {
  return std::to_integer<std::size_t>(header[kLengthOffset]) |
         (std::to_integer<std::size_t>(header[kLengthOffset + 1]) << 8);
}
}  // namespace memory_image

inline constexpr const char* kListingFileName = "temp.tmp";

class FileSystem {
 public:
  explicit FileSystem(std::filesystem::path folder = ".");
  ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // Where a name lives in the folder: error 64 for a name with a directory part, a drive, "..",
  // characters no file name may hold, or nothing but blanks. An existing file is found without
  // regard to case or under its short alias; otherwise the path of a new file of that name.
  std::filesystem::path Resolve(std::string_view name) const;

  // ForInput: 53 missing; ForOutput: written under a temporary name and renamed onto the name by
  // CloseFile; ForBytes: a missing file is created empty. 75 for a directory or denied access,
  // 76 for a missing folder, 61 for a full disk. A file still open on the channel is closed
  // first. Reading or writing a channel in another mode is error 54; one never opened, error 5.
  void OpenFile(int channel, std::string_view name, FileMode mode);
  // A file already open for reading (a host's input, checked by the host), read on the channel
  // by byte position as ForBytes reads. A file still open on the channel is closed first.
  void AttachForBytes(int channel, file_io::UniqueFd fd);
  // Puts what was written on disk under its name (61 when it cannot). Closing a channel that is
  // not open does nothing.
  void CloseFile(int channel);
  // Closes every channel at the end of the program. A file being written that was never closed
  // is abandoned: its name keeps what it held before.
  void CloseAll();
  // The next field of a ForInput file: blanks before it skipped; a quoted field runs to the
  // closing quote; otherwise up to a comma or line end (CR, CR LF or a lone LF), both consumed.
  // nullopt when the file ends before the field's first character.
  std::optional<std::string> ReadField(int channel);
  // The rest of the current line of a ForInput file, as it stands (no field splitting).
  // nullopt at the end of the file.
  std::optional<std::string> ReadLine(int channel);
  void WriteLine(int channel, std::string_view text);  // text, CR, LF
  // size bytes from position (1 = first byte); bytes past the end read as 0; position < 1: 63.
  std::string ReadAt(int channel, std::int64_t position, int size);
  std::int16_t ReadWordAt(int channel, std::int64_t position);

  // Header (0xFD, segment, offset, length) then length bytes of store from start_byte.
  // The file appears complete or not at all: it is written under a temporary name and renamed.
  void SaveMemoryImage(std::string_view name, std::span<const std::byte> store,
                       std::size_t start_byte, std::size_t length);
  // Reads the header's N data bytes into store from start_byte. 53 missing, 54 short. Data that
  // would not fit in the store from start_byte: error 54, the store untouched past its end.
  void LoadMemoryImage(std::string_view name, std::span<std::byte> store, std::size_t start_byte);

  // Writes kListingFileName: one line per file matching "*.EXT" (extension without regard to
  // case), sorted by name: the 8.3 (or alias) name padded "NAME     EXT " with its size, then a
  // summary line holding "file". With no match, no line holds "file".
  void WriteDirectoryListing(std::string_view extension);

 private:
  struct OpenFileState;
  OpenFileState& Channel(int channel);
  std::filesystem::path folder_;
  std::map<int, std::unique_ptr<OpenFileState>> channels_;
};

// The short alias under which a name longer than 8.3 is listed, given the folder's other names:
// the first six usable characters, "~" and a number, then up to three characters of extension.
std::string ShortAlias(std::string_view long_name, const std::vector<std::string>& taken);

}  // namespace dotveil
