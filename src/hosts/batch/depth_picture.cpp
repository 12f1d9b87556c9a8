/*
 * Copies a picture column by column into two new planes, leaving the picture unchanged.
 */
#include "hosts/batch/depth_picture.h"

namespace dotveil {

namespace {

constexpr int kPlane2CopiedRow = 99;  // plane 2's row 99 repeats picture row 99

}  // namespace

DepthPlanes PlanesOfPicture(const DepthPicture& picture) {
  DepthPlanes planes;
  for (int x = 0; x < kPlaneColumns; ++x) {
    for (int r = 0; r < kStoredPlaneRows; ++r) planes.plane1.at(x, r) = picture.at(x, r);
    // Ends at r = 98, as 99 + 101 would read past picture row 199; plane row 99 is filled
    // separately below.
    for (int r = 0; r + kPlane2FirstPictureRow < kPictureRows; ++r)
      planes.plane2.at(x, r) = picture.at(x, r + kPlane2FirstPictureRow);
    planes.plane2.at(x, kPlane2CopiedRow) = picture.at(x, kPlane2CopiedRow);
  }
  return planes;
}

}  // namespace dotveil
