// The stepped pyramid: tier k (from 0 at the bottom) is a square box of half-width 4 - k units and
// one unit high, standing on the one below. Each box face is two triangles, facing out.
#include "sample_model.h"

#include <array>
#include <cstring>

namespace dotveil::samplegen {

namespace {

constexpr int kStlHeaderBytes = 80;
constexpr float kTierHeight = 1;

using Point = std::array<float, 3>;

void Append(std::vector<std::uint8_t>& bytes, const void* data, std::size_t size) {
  const auto* from = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), from, from + size);
}

void AppendTriangle(std::vector<std::uint8_t>& bytes, const Point& a, const Point& b,
                    const Point& c) {
  const Point no_normal{0, 0, 0};  // readers work the normal out from the corners
  for (const Point& p : {no_normal, a, b, c}) Append(bytes, p.data(), sizeof(float) * 3);
  const std::uint16_t attributes = 0;
  Append(bytes, &attributes, sizeof attributes);
}

void AppendBox(std::vector<std::uint8_t>& bytes, const Point& low, const Point& high) {
  const auto corner = [&](int i) {
    return Point{i & 1 ? high[0] : low[0], i & 2 ? high[1] : low[1], i & 4 ? high[2] : low[2]};
  };
  // Each face by its corners in turn, counter-clockwise seen from outside.
  constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : kFaces) {
    AppendTriangle(bytes, corner(f[0]), corner(f[1]), corner(f[2]));
    AppendTriangle(bytes, corner(f[0]), corner(f[2]), corner(f[3]));
  }
}

}  // namespace

std::vector<std::uint8_t> SampleModelStl() {
  std::vector<std::uint8_t> bytes(kStlHeaderBytes, ' ');
  const char title[] = "Dotveil sample: a stepped pyramid";
  std::memcpy(bytes.data(), title, sizeof title - 1);
  const std::uint32_t triangles = kSampleModelTiers * 12;
  Append(bytes, &triangles, sizeof triangles);
  for (int tier = 0; tier < kSampleModelTiers; ++tier) {
    const auto half = static_cast<float>(kSampleModelTiers - tier);
    const auto bottom = static_cast<float>(tier) * kTierHeight;
    AppendBox(bytes, {-half, -half, bottom}, {half, half, bottom + kTierHeight});
  }
  return bytes;
}

}  // namespace dotveil::samplegen
