// dotveil-render --method sirds against Netpbm's pamstereogram piped into pnmtopng, on the same
// 1920 x 1080 8-bit depth map of a sphere: one input, and a batch of 20. Each iteration runs both
// commands in turn, pinned to the same cores, so the machine's load falls on both alike; the
// counters give each side's time and pamstereogram's time over dotveil-render's (the goal: 2 or
// more). Skipped where pamstereogram, pnmtopng or taskset is missing.
#include <png.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace dotveil {
namespace {

namespace fs = std::filesystem;

// Builds two shell commands that turn the same sphere maps into stereograms, runs them one after
// the other in each iteration and compares their wall-clock times. TheMaps writes the inputs once,
// on first use while the commands are being built, so no timed run includes that work. Both
// commands discard their error output, and SecondsOf throws when a command's exit status is not
// zero. The benchmark's own time is dotveil-render's; the other side shows only in the counters.
constexpr int kWidthPx = 1920;
constexpr int kHeightPx = 1080;
constexpr int kBatchInputs = 20;
constexpr const char* kCores = "0-3";
constexpr const char* kPamstereogram = "pamstereogram -dpi 100 -eyesep 2.5 -depth 0.3333";

// Heights of a sphere of radius 486 pixels, row by row, one byte a pixel. The centre gives 255; at
// x = 1203, half a radius to the right, inside is 0.75 and the level 221. Points outside give 0,
// which also keeps the square root off negative numbers.
std::vector<std::uint8_t> SphereLevels() {
  std::vector<std::uint8_t> levels;
  const double radius = 0.45 * kHeightPx;
  for (int y = 0; y < kHeightPx; ++y)
    for (int x = 0; x < kWidthPx; ++x) {
      const double dx = (x - kWidthPx / 2.0) / radius;
      const double dy = (y - kHeightPx / 2.0) / radius;
      const double inside = 1.0 - dx * dx - dy * dy;
      levels.push_back(static_cast<std::uint8_t>(std::lround(inside > 0 ? 255 * std::sqrt(inside) : 0)));
    }
  return levels;
}

// The maps as PNG (dotveil-render's input) and PGM (pamstereogram's), in a folder of their own.
class Maps {
 public:
  Maps() : folder_(fs::temp_directory_path() / ("dotveil-sirds-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_ / "out");
    const std::vector<std::uint8_t> levels = SphereLevels();
    // Every map holds the same levels; they are numbered from 1, as the command builders count
    // them.
    for (int i = 1; i <= kBatchInputs; ++i) {
      const fs::path base = folder_ / ("map" + std::to_string(i));
      png_image image{};
      image.version = PNG_IMAGE_VERSION;
      image.width = kWidthPx;
      image.height = kHeightPx;
      image.format = PNG_FORMAT_GRAY;
      // The zeros mean no conversion to 8 bits and a row stride equal to the width, which fits the
      // tightly packed levels.
      if (!png_image_write_to_file(&image, (base.string() + ".png").c_str(), 0, levels.data(), 0,
                                   nullptr))
        throw std::runtime_error("cannot write the map");
      std::ofstream pgm(base.string() + ".pgm", std::ios::binary);
      pgm << "P5\n" << kWidthPx << ' ' << kHeightPx << "\n255\n";
      pgm.write(reinterpret_cast<const char*>(levels.data()),
                static_cast<std::streamsize>(levels.size()));
    }
  }
  ~Maps() {
    std::error_code error;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    fs::remove_all(folder_, error);
  }
  std::string Base(int i) const { return (folder_ / ("map" + std::to_string(i))).string(); }
  std::string Out() const { return (folder_ / "out").string(); }

 private:
  fs::path folder_;
};

const Maps& TheMaps() {
  static const Maps maps;
  return maps;
}

bool HaveCommand(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The time includes starting the shell that std::system runs, on both sides alike.
double SecondsOf(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string DotveilCommand(int inputs) {
  std::string command = std::string("taskset -c ") + kCores + " " + DOTVEIL_RENDER;
  for (int i = 1; i <= inputs; ++i) command += " " + TheMaps().Base(i) + ".png";
  // One input is written to a named file; for several, the output is the folder, marked by its
  // trailing slash. A batch is still a single process given all the inputs.
  command += " --method sirds --seed 1 -o " + TheMaps().Out() + (inputs == 1 ? "/one.png" : "/");
  return command + " 2>/dev/null";
}

std::string PamstereogramCommand(int inputs) {
  std::string loop;
  for (int i = 1; i <= inputs; ++i)
    loop += std::string(kPamstereogram) + " " + TheMaps().Base(i) + ".pgm | pnmtopng > " +
            TheMaps().Out() + "/netpbm" + std::to_string(i) + ".png; ";
  // The whole loop goes to one sh under taskset, so both programs of every pipe inherit the same
  // cores. The pipes run one after another, one for each input.
  return std::string("taskset -c ") + kCores + " sh -c '" + loop + "' 2>/dev/null";
}

void BM_AgainstPamstereogram(benchmark::State& state) {
  // Checked before the commands are built, so a skipped run writes no maps.
  for (const char* tool : {"pamstereogram", "pnmtopng", "taskset"})
    if (!HaveCommand(tool)) {
      state.SkipWithError((std::string(tool) + " is missing").c_str());
      return;
    }
  const int inputs = static_cast<int>(state.range(0));
  const std::string ours = DotveilCommand(inputs);
  const std::string theirs = PamstereogramCommand(inputs);
  double our_seconds = 0, their_seconds = 0;
  for (auto _ : state) {
    const double mine = SecondsOf(ours);
    their_seconds += SecondsOf(theirs);
    our_seconds += mine;
    state.SetIterationTime(mine);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["dotveil_ms"] = 1000 * our_seconds / runs;
  state.counters["pamstereogram_ms"] = 1000 * their_seconds / runs;
  // A ratio of totals, not a mean of ratios: 3 s against 1.2 s gives 2.5, and above 1
  // dotveil-render is the faster.
  state.counters["pamstereogram_over_dotveil"] = their_seconds / our_seconds;
}

BENCHMARK(BM_AgainstPamstereogram)
    ->Name("Sirds1920x1080VsPamstereogram/one_input")
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The argument may not exceed kBatchInputs, the number of maps written. Manual time makes the
// benchmark use the value given to SetIterationTime rather than the length of the whole iteration,
// which holds both commands.
BENCHMARK(BM_AgainstPamstereogram)
    ->Name("Sirds1920x1080VsPamstereogram/batch_of_20")
    ->Arg(kBatchInputs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotveil
