// A model of a million triangles (a finely cut sphere, written as a binary STL when the benchmark
// starts) drawn into a 1920 x 1080 depth field: assimp alone reading the file, the raster alone
// on the loaded mesh, and the whole load and raster, so that the library's own share shows.
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <assimp/Importer.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/batch/batch_run.h"
#include "models/load_model.h"
#include "models/model_depth.h"

namespace dotveil {
namespace {

namespace fs = std::filesystem;

constexpr int kWidthPx = 1920;
constexpr int kHeightPx = 1080;
constexpr double kEyeSeparationPx = 240;
// 1000 slices by 500 stacks: 998,000 triangles.
constexpr int kSlices = 1000;
constexpr int kStacks = 500;

void WriteFloat(std::ofstream& out, double value) {
  const auto f = static_cast<float>(value);
  out.write(reinterpret_cast<const char*>(&f), sizeof f);
}

// The sphere as a binary STL, Z up, in a file removed at the end.
class SphereFile {
 public:
  SphereFile()
      : path_(fs::temp_directory_path() /
              ("dotveil-model-bench-" + std::to_string(::getpid()) + ".stl")) {
    std::ofstream out(path_, std::ios::binary);
    out << std::string(80, ' ');
    const std::uint32_t count = 2 * kSlices * (kStacks - 1);
    out.write(reinterpret_cast<const char*>(&count), sizeof count);
    const auto point = [](int stack, int slice) {
      const double polar = std::numbers::pi * stack / kStacks;
      const double around = 2 * std::numbers::pi * slice / kSlices;
      return std::array<double, 3>{std::sin(polar) * std::cos(around),
                                   std::sin(polar) * std::sin(around), std::cos(polar)};
    };
    const auto triangle = [&](std::array<double, 3> a, std::array<double, 3> b,
                              std::array<double, 3> c) {
      for (int k = 0; k < 3; ++k) WriteFloat(out, 0);
      for (const auto& p : {a, b, c})
        for (const double v : p) WriteFloat(out, v);
      out.write("\0\0", 2);
    };
    for (int i = 0; i < kStacks; ++i)
      for (int j = 0; j < kSlices; ++j) {
        if (i > 0) triangle(point(i, j), point(i + 1, j), point(i, j + 1));
        if (i + 1 < kStacks) triangle(point(i, j + 1), point(i + 1, j), point(i + 1, j + 1));
      }
    if (!out) throw std::runtime_error("cannot write the benchmark's model");
  }
  ~SphereFile() {
    std::error_code error;
    fs::remove(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const SphereFile& TheSphere() {
  static const SphereFile sphere;
  return sphere;
}

void BM_AssimpReadsTheFile(benchmark::State& state) {
  TheSphere();  // written before the timing starts
  for (auto _ : state) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(TheSphere().path().string(), 0);
    if (!scene) state.SkipWithError(importer.GetErrorString());
    benchmark::DoNotOptimize(scene);
  }
}

void BM_RasterAlone(benchmark::State& state) {
  const TriangleMesh mesh = LoadModel(TheSphere().path());
  for (auto _ : state)
    benchmark::DoNotOptimize(RenderModelDepth(mesh, {}, kWidthPx, kHeightPx, kEyeSeparationPx));
  state.counters["triangles"] = static_cast<double>(mesh.triangles.size());
}

void BM_LoadAndRaster(benchmark::State& state) {
  TheSphere();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        RenderModelDepth(LoadModel(TheSphere().path()), {}, kWidthPx, kHeightPx, kEyeSeparationPx));
}

// The whole picture through dotveil-render, from the model and from the depth it saved: the
// model's run must take at most assimp's read plus twice the saved depth's run.
fs::path BenchFile(const std::string& name) {
  return fs::temp_directory_path() / ("dotveil-model-bench-" + std::to_string(::getpid()) + name);
}

int RunQuietly(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  return RunBatch(arguments, out, err);
}

void BM_PictureFromModel(benchmark::State& state) {
  TheSphere();
  for (auto _ : state)
    if (RunQuietly({TheSphere().path().string(), "-o", BenchFile("-model.png").string(), "--seed",
                    "1"}) != 0)
      state.SkipWithError("dotveil-render failed on the model");
  fs::remove(BenchFile("-model.png"));
}

void BM_PictureFromSavedDepth(benchmark::State& state) {
  if (RunQuietly({TheSphere().path().string(), "-o", BenchFile("-model.png").string(),
                  "--save-depth", BenchFile("-depth.png").string(), "--seed", "1"}) != 0)
    state.SkipWithError("dotveil-render failed on the model");
  for (auto _ : state)
    if (RunQuietly({"--method", "sirds", BenchFile("-depth.png").string(), "-o",
                    BenchFile("-map.png").string(), "--seed", "1"}) != 0)
      state.SkipWithError("dotveil-render failed on the saved depth");
  for (const char* name : {"-model.png", "-depth.png", "-map.png"}) fs::remove(BenchFile(name));
}

BENCHMARK(BM_PictureFromModel)
    ->Name("MillionTriangleStl/dotveil_render_model")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureFromSavedDepth)
    ->Name("MillionTriangleStl/dotveil_render_saved_depth")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpReadsTheFile)
    ->Name("MillionTriangleStl/assimp_reads")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterAlone)
    ->Name("MillionTriangleStl/raster_1920x1080")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndRaster)
    ->Name("MillionTriangleStl/load_and_raster")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotveil
