// Memory-image files: a 7-byte header (identification, segment, offset, length) and the data
// bytes of a store. A saved file appears complete or not at all; a loaded one never writes past
// its store.
#include <array>

#include "device/device_error.h"
#include "device/file_io.h"
#include "device/file_system.h"

namespace dotveil {

namespace {

using memory_image::kLengthOffset;
using memory_image::kMaxDataBytes;

using Header = std::array<std::byte, memory_image::kHeaderBytes>;

// The segment and offset fields are never read back; they are written as 0.
Header MakeHeader(std::size_t length) {
  Header header{};
  header[0] = std::byte{memory_image::kIdentification};
  header[kLengthOffset] = static_cast<std::byte>(length & 0xFF);
  header[kLengthOffset + 1] = static_cast<std::byte>(length >> 8);
  return header;
}

}  // namespace

void FileSystem::SaveMemoryImage(std::string_view name, std::span<const std::byte> store,
                                 std::size_t start_byte, std::size_t length) {
  // A length the header cannot hold, or data beyond the store, is the caller's mistake.
  if (length > kMaxDataBytes || start_byte > store.size() || length > store.size() - start_byte)
    throw DeviceError(error_number::kIllegalCall);
  file_io::ReplacingFile file(folder_, Resolve(name));
  const Header header = MakeHeader(length);
  file.Write(std::span<const std::byte>(header));
  file.Write(store.subspan(start_byte, length));
  file.Commit();
}

void FileSystem::LoadMemoryImage(std::string_view name, std::span<std::byte> store,
                                 std::size_t start_byte) {
  if (start_byte > store.size()) throw DeviceError(error_number::kIllegalCall);
  const file_io::UniqueFd fd = file_io::OpenForReading(folder_, Resolve(name), /*create=*/false);
  Header header{};
  if (file_io::ReadAtOffset(fd.get(), header, 0) < header.size())
    throw DeviceError(error_number::kBadFileMode);
  const std::size_t length = memory_image::DataLength(header);
  // A file too large for its store is refused whole rather than loaded in part.
  if (length > store.size() - start_byte) throw DeviceError(error_number::kBadFileMode);
  const std::size_t got = file_io::ReadAtOffset(fd.get(), store.subspan(start_byte, length),
                                                memory_image::kHeaderBytes);
  if (got < length) throw DeviceError(error_number::kBadFileMode);
}

}  // namespace dotveil
