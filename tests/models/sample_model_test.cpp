// The sample model the sample tool writes: a binary STL that loads as four tiers, seen from above
// as four flat squares, one inside the other, the top tier nearest.
#include "sample_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "models/load_model.h"
#include "models/model_depth.h"

namespace dotveil {
namespace {

TEST(SampleModelTest, TheSteppedPyramidSeenFromAboveIsFourFlatTiers) {
  const std::vector<std::uint8_t> bytes = samplegen::SampleModelStl();
  const TriangleMesh mesh = LoadModelFromBytes(bytes, ModelFormat::kStl);
  EXPECT_EQ(mesh.up, Up::kZ);
  EXPECT_EQ(mesh.triangles.size(), 12u * samplegen::kSampleModelTiers);
  constexpr int kSide = 200;
  const DepthField field = RenderModelDepth(mesh, {.pitch_deg = 90}, kSide, kSide, 0, 2);
  std::set<double> depths;
  for (int x = 0; x < kSide; ++x) depths.insert(field.at(x, kSide / 2));
  // The background and one depth a tier, evenly from 0.1 (the bottom tier's top) to 1, each
  // within a 16-bit level.
  ASSERT_EQ(depths.size(), samplegen::kSampleModelTiers + 1u);
  auto depth = depths.begin();
  EXPECT_EQ(*depth, 0);
  for (int tier = 0; tier < samplegen::kSampleModelTiers; ++tier)
    EXPECT_NEAR(*++depth, 0.1 + 0.3 * tier, 1.0 / 65535) << tier;
  EXPECT_EQ(field.at(kSide / 2, kSide / 2), 1.0);
}

}  // namespace
}  // namespace dotveil
