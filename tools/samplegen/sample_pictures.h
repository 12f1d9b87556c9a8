// The sample depth pictures that go with the program, each under its 8.3 file name.
#pragma once

#include <string>
#include <vector>

#include "depth_picture.h"

namespace dotveil::samplegen {

struct SamplePicture {
  std::string file_name;
  DepthPicture picture;
};

std::vector<SamplePicture> SamplePictures();

}  // namespace dotveil::samplegen
