#include "hosts/common/work_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "device/device_error.h"
#include "device/file_io.h"

namespace dotveil {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFileExtension = ".dat";
constexpr const char* kSamplesFolder = "samples";
constexpr std::size_t kCopyChunkBytes = 64 * 1024;

[[noreturn]] void Fail(const std::string& what, const fs::path& path,
                       const std::error_code& error) {
  throw std::runtime_error(what + " " + path.string() + ": " + error.message());
}

// The regular files directly in folder, those with the extension when one is given.
std::vector<fs::path> FilesIn(const fs::path& folder, const char* extension) {
  std::vector<fs::path> files;
  std::error_code error;
  fs::directory_iterator entry(folder, error);
  if (error) Fail("cannot read the folder", folder, error);
  for (; entry != fs::directory_iterator(); entry.increment(error)) {
    if (!entry->is_regular_file(error)) continue;
    if (extension && entry->path().extension() != extension) continue;
    files.push_back(entry->path());
  }
  if (error) Fail("cannot read the folder", folder, error);
  return files;
}

// The bytes of source written to the open file out. An error code for a failure.
std::error_code CopyInto(const fs::path& source, int out) {
  const file_io::UniqueFd in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return {errno, std::generic_category()};
  std::vector<std::byte> chunk(kCopyChunkBytes);
  for (std::int64_t offset = 0;;) {
    std::size_t got = 0;
    try {
      got = file_io::ReadAtOffset(in.get(), chunk, offset);
    } catch (const DeviceError&) {
      return {EIO, std::generic_category()};
    }
    if (got == 0) return {};
    for (std::size_t done = 0; done < got;) {
      const ssize_t written = write(out, chunk.data() + done, got - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return {written < 0 ? errno : ENOSPC, std::generic_category()};
      done += static_cast<std::size_t>(written);
    }
    offset += static_cast<std::int64_t>(got);
  }
}

// Copies source to target through a new file of a unique hidden name beside it, made so that no
// link or file of the user's is ever written through, so that target is either what it was or a
// whole copy.
void CopyWhole(const fs::path& source, const fs::path& target) {
  fs::path partial;
  file_io::UniqueFd out = file_io::CreateUniqueFile(target.parent_path(), partial);
  std::error_code error;
  if (out.get() < 0) {
    error = {errno, std::generic_category()};
  } else {
    error = CopyInto(source, out.get());
    if (!error && close(out.Release()) != 0) error = {errno, std::generic_category()};
    if (!error) fs::rename(partial, target, error);
    std::error_code ignored;
    if (error) fs::remove(partial, ignored);
  }
  if (error) Fail("cannot copy " + source.string() + " to", target, error);
}

}  // namespace

WorkFolderLayout LayOutWorkFolder(const fs::path& folder, const fs::path& data_folder) {
  const std::vector<fs::path> data_files = FilesIn(data_folder, kDataFileExtension);
  if (data_files.empty())
    throw std::runtime_error("no data files (*" + std::string(kDataFileExtension) + ") in " +
                             data_folder.string());
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) Fail("cannot make the folder", folder, error);
  if (!fs::is_directory(folder, error))
    throw std::runtime_error(folder.string() + " is not a folder");

  WorkFolderLayout layout;
  for (const fs::path& file : data_files) {
    CopyWhole(file, folder / file.filename());
    ++layout.data_files_refreshed;
  }
  const fs::path samples = data_folder / kSamplesFolder;
  if (!fs::is_directory(samples, error)) return layout;
  for (const fs::path& sample : FilesIn(samples, nullptr)) {
    const fs::path target = folder / sample.filename();
    // Anything of that name, even a dangling link or a folder, is the user's and stays.
    if (fs::exists(fs::symlink_status(target, error))) continue;
    CopyWhole(sample, target);
    ++layout.samples_added;
  }
  return layout;
}

fs::path ExpandHomeFolder(const std::string& name, const char* home) {
  const bool home_itself = name == "~";
  const bool below_home = name.starts_with("~/");
  if (!home || !*home || !(home_itself || below_home)) return name;
  return home_itself ? fs::path(home) : fs::path(home) / name.substr(2);
}

}  // namespace dotveil
