// The sample 3-D model that goes with the program: a stepped pyramid of four square tiers, as a
// binary STL (Z up, as 3-D printing has it), small enough to ship.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dotveil::samplegen {

inline constexpr const char* kSampleModelName = "STEPS.STL";
inline constexpr int kSampleModelTiers = 4;

std::vector<std::uint8_t> SampleModelStl();

}  // namespace dotveil::samplegen
