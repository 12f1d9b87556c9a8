// The scratch folder of the process (made once, removed when the process ends), the fresh
// folder of each input, and the checksum.
#include "fuzz_session.h"

#include "depth/data_set_files.h"
#include "depth/pcx_reader.h"
#include "pictures/frame_png.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace dotveil::fuzz {

namespace fs = std::filesystem;

namespace {

// Owns the folder on disk: its destructor deletes the whole tree. It cannot be copied, because the
// first copy to die would delete the folder under the other.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path candidate =
          fs::temp_directory_path() /
          ("dotveil-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(seed()));
      // A false result means the name was already there, perhaps from another process, so it is
      // left alone and a new random number is tried. Other failures throw out of the loop at once.
      if (fs::create_directory(candidate)) {
        path_ = candidate;
        return;
      }
    }
    throw std::runtime_error("cannot make a scratch folder");
  }
  ~ScratchFolder() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The folder is made when the first session asks for it. Its removal depends on static
// destructors, so a process that aborts leaves it behind.
const fs::path& ScratchPath() {
  static const ScratchFolder folder;
  return folder.path();
}

// Deletes what an earlier session of the same entry left, so no input sees files of the one
// before. Two sessions with one name must therefore not be alive together: the second would empty
// the first one's folder.
fs::path FreshFolder(std::string_view entry_name) {
  const fs::path folder = ScratchPath() / entry_name;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directory(folder);
  return folder;
}

}  // namespace

// Members are built in the order of their declaration, so folder_ and host_ are ready when device_
// is built from them. The handler keeps this, so the session must stay at its address.
FuzzSession::FuzzSession(std::string_view entry_name)
    : folder_(FreshFolder(entry_name)), device_(host_, folder_) {
  // The program's own handling of the end of a text file: note it and carry on.
  device_.SetErrorHandler([this](int number) {
    if (number == error_number::kInputPastEnd) state_.end_of_file = 1;
  });
}

void FuzzSession::WriteFile(std::string_view name, Bytes bytes) const {
  std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // This is no DeviceError, so the entries do not mistake it for an answer of the program to its
  // input.
  if (!out) throw std::runtime_error("cannot write the input file");
}

namespace {

constexpr int kRaisedLevel = 8;

// The upper bounds are left out: columns 100 to 219 and rows 50 to 149, which is 120 by 100
// pixels.
bool InSquare(int x, int y) { return x >= 100 && x < 220 && y >= 50 && y < 150; }

}  // namespace

const std::vector<std::uint8_t>& SquarePcx() {
  static const std::vector<std::uint8_t> bytes = [] {
    // The pixel bytes, 0 and 8, lie below 192, where PCX run counts begin, so each one stands for
    // a single pixel.
    std::vector<std::uint8_t> file(kPcxHeaderBytes, 0);
    for (int y = 0; y < kPictureRows; ++y)
      for (int x = 0; x < kPlaneColumns; ++x) file.push_back(InSquare(x, y) ? kRaisedLevel : 0);
    return file;
  }();
  return bytes;
}

void WriteSquarePng(const fs::path& path) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kPictureRows; ++y)
    for (int x = 0; x < kPlaneColumns; ++x) pixels.push_back(InSquare(x, y) ? kRaisedLevel : 0);
  // Nine colours, so that the highest colour number, 8, still has an entry.
  std::vector<Rgb6> palette(kRaisedLevel + 1);
  WriteFramePng(Frame{kPlaneColumns, kPictureRows, pixels, palette}, path);
}

// No length is folded in, so only the joined bytes count: "ab" then "c" gives the same hash as "a"
// then "bc". The product wraps at 64 bits.
std::uint64_t Fold(std::uint64_t hash, std::span<const std::uint8_t> bytes) {
  constexpr std::uint64_t kPrime = 1099511628211ull;
  for (std::uint8_t byte : bytes) hash = (hash ^ byte) * kPrime;
  return hash;
}

std::uint64_t Fold(std::uint64_t hash, std::string_view text) {
  return Fold(hash, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The words are folded in the machine's own byte order.
std::uint64_t FoldWords(std::uint64_t hash, std::span<const std::int16_t> words) {
  const std::span<const std::byte> bytes = std::as_bytes(words);
  return Fold(hash, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::uint64_t FoldScreen(std::uint64_t hash, const Screen& screen) {
  const ModeGeometry& geometry = screen.geometry();
  // A width of 0 pixels marks a text mode, whose cells are counted from 1.
  if (geometry.width_px == 0) {
    for (int row = 1; row <= geometry.text_rows; ++row)
      for (int column = 1; column <= geometry.text_columns; ++column) {
        const TextCell& cell = screen.Cell(row, column);
        const std::uint8_t values[] = {cell.character, cell.foreground, cell.background};
        hash = Fold(hash, values);
      }
  } else {
    hash = Fold(hash, screen.CurrentFrame().pixels);
  }
  for (int attribute = 0; attribute < geometry.colours; ++attribute) {
    const Rgb6 level = screen.palette_entry(attribute);
    const std::uint8_t values[] = {static_cast<std::uint8_t>(level.red),
                                   static_cast<std::uint8_t>(level.green),
                                   static_cast<std::uint8_t>(level.blue)};
    hash = Fold(hash, values);
  }
  return hash;
}

}  // namespace dotveil::fuzz
