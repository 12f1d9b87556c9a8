// Channels of open files and where names lead: text files read by field and by line, text
// files written by line, and byte access at positions.
#include "device/file_system.h"

#include <limits>
#include <optional>

#include "device/device_error.h"
#include "device/field_reader.h"
#include "device/file_io.h"
#include "device/file_names.h"

namespace dotveil {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kWordBytes = 2;
}  // namespace

struct FileSystem::OpenFileState {
  FileMode mode = FileMode::ForInput;
  // ForInput: the file read from the front as fields and lines are taken from it.
  std::optional<file_io::TextWindow> text;
  // ForOutput.
  std::unique_ptr<file_io::ReplacingFile> output;
  // ForBytes.
  file_io::UniqueFd bytes;
};

FileSystem::FileSystem(fs::path folder) : folder_(std::move(folder)) {}

FileSystem::~FileSystem() = default;

namespace {

// The folder entry a valid name stands for: the name as typed, else the first entry of the same
// name in another case (in listing order), else the entry listed under that short alias.
std::optional<std::string> FindEntry(const fs::path& folder, const std::string& typed) {
  std::error_code error;
  if (fs::exists(fs::symlink_status(folder / typed, error))) return typed;
  const std::vector<std::string> names = file_names::FolderEntryNames(folder);
  for (const std::string& entry : names)
    if (file_names::EqualIgnoringCase(entry, typed)) return entry;
  for (const file_names::FolderName& listed : file_names::AssignShortNames(names))
    if (file_names::EqualIgnoringCase(listed.short_name, typed)) return listed.name;
  return std::nullopt;
}

}  // namespace

fs::path FileSystem::Resolve(std::string_view name) const {
  if (!file_names::IsValidFileName(name)) throw DeviceError(error_number::kBadFileName);
  const std::string typed(name);
  const std::optional<std::string> entry = FindEntry(folder_, typed);
  if (!entry) return folder_ / typed;
  // Nothing outside the folder is ever read, written or created through a link.
  std::optional<fs::path> path = file_io::FollowWithinFolder(folder_, folder_ / *entry);
  if (!path) throw DeviceError(error_number::kBadFileName);
  return *path;
}

FileSystem::OpenFileState& FileSystem::Channel(int channel) {
  const auto it = channels_.find(channel);
  if (it == channels_.end()) throw DeviceError(error_number::kIllegalCall);
  return *it->second;
}

namespace {

template <typename State>
State& InMode(State& state, FileMode mode) {
  if (state.mode != mode) throw DeviceError(error_number::kBadFileMode);
  return state;
}

}  // namespace

void FileSystem::OpenFile(int channel, std::string_view name, FileMode mode) {
  // A file a failed step left open on this channel is closed first; one being written is
  // abandoned and its file keeps what it held.
  channels_.erase(channel);
  const fs::path path = Resolve(name);
  auto state = std::make_unique<OpenFileState>();
  state->mode = mode;
  switch (mode) {
    case FileMode::ForInput: {
      state->text.emplace(file_io::OpenForReading(folder_, path, /*create=*/false));
      break;
    }
    case FileMode::ForOutput:
      state->output = std::make_unique<file_io::ReplacingFile>(folder_, path);
      break;
    case FileMode::ForBytes:
      state->bytes = file_io::OpenForReading(folder_, path, /*create=*/true);
      break;
  }
  channels_[channel] = std::move(state);
}

void FileSystem::AttachForBytes(int channel, file_io::UniqueFd fd) {
  channels_.erase(channel);
  auto state = std::make_unique<OpenFileState>();
  state->mode = FileMode::ForBytes;
  state->bytes = std::move(fd);
  channels_[channel] = std::move(state);
}

void FileSystem::CloseFile(int channel) {
  const auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  std::unique_ptr<OpenFileState> state = std::move(it->second);
  channels_.erase(it);
  if (state->output) state->output->Commit();
}

void FileSystem::CloseAll() { channels_.clear(); }

std::optional<std::string> FileSystem::ReadField(int channel) {
  file_io::TextWindow& text = *InMode(Channel(channel), FileMode::ForInput).text;
  FieldReader reader(text.view());
  std::optional<Field> field = reader.Next();
  text.Consume(reader.position());
  if (!field) return std::nullopt;
  return std::move(field->text);
}

std::optional<std::string> FileSystem::ReadLine(int channel) {
  file_io::TextWindow& text = *InMode(Channel(channel), FileMode::ForInput).text;
  FieldReader reader(text.view());
  std::optional<std::string> line = reader.NextLine();
  text.Consume(reader.position());
  return line;
}

void FileSystem::WriteLine(int channel, std::string_view text) {
  file_io::ReplacingFile& output = *InMode(Channel(channel), FileMode::ForOutput).output;
  output.Write(text);
  output.Write(kLineEnd);
}

std::string FileSystem::ReadAt(int channel, std::int64_t position, int size) {
  OpenFileState& state = InMode(Channel(channel), FileMode::ForBytes);
  if (position < 1) throw DeviceError(error_number::kBadRecordNumber);
  if (size < 0) throw DeviceError(error_number::kIllegalCall);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // What lies past the end of the file stays 0, even so far past it that no offset reaches.
  if (position - 1 > std::numeric_limits<std::int64_t>::max() - size) return bytes;
  file_io::ReadAtOffset(state.bytes.get(), std::as_writable_bytes(std::span(bytes)), position - 1);
  return bytes;
}

std::int16_t FileSystem::ReadWordAt(int channel, std::int64_t position) {
  const std::string bytes = ReadAt(channel, position, kWordBytes);
  const auto low = static_cast<unsigned char>(bytes[0]);
  const auto high = static_cast<unsigned char>(bytes[1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

}  // namespace dotveil
