/*
 * Builds each stored plane by copying cells out of the picture into a fresh DepthPlane, whose
 * cells start at 0, so plane row 100 stays 0 in both.
 */
#include "depth/depth_picture.h"

namespace dotveil {

namespace {

constexpr int kPlane2CopiedRow = 99;  // plane 2's row 99 repeats picture row 99

}  // namespace

DepthPlane UpperPlaneOf(const DepthPicture& picture) {
  DepthPlane plane;
  for (int x = 0; x < kPlaneColumns; ++x)
    for (int r = 0; r < kStoredPlaneRows; ++r) plane.at(x, r) = picture.at(x, r);
  return plane;
}

DepthPlane LowerPlaneOf(const DepthPicture& picture) {
  DepthPlane plane;
  for (int x = 0; x < kPlaneColumns; ++x) {
    // Stops at r = 98, since 98 + 101 is the picture's last row, 199.
    for (int r = 0; r + kPlane2FirstPictureRow < kPictureRows; ++r)
      plane.at(x, r) = picture.at(x, r + kPlane2FirstPictureRow);
    plane.at(x, kPlane2CopiedRow) = picture.at(x, kPlane2CopiedRow);
  }
  return plane;
}

DepthPlanes PlanesOfPicture(const DepthPicture& picture) {
  return {UpperPlaneOf(picture), LowerPlaneOf(picture)};
}

}  // namespace dotveil
