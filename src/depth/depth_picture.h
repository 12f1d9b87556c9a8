// The depth picture of a data set, 320 x 200 depth levels as an import reads it off the screen,
// and the two depth planes it is stored as: plane 1 holds picture rows 0..99, plane 2 rows
// 101..199 in its rows 0..98 and a copy of row 99 in its row 99; row 100 of the picture is kept
// in neither.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dotveil {

inline constexpr int kPlaneColumns = 320;
inline constexpr int kPlaneRows = 101;  // row 100 is never stored
inline constexpr int kStoredPlaneRows = 100;
// The depth picture the two planes come from: kPlaneColumns wide, with this many rows.
inline constexpr int kPictureRows = 200;
// Picture rows 0..99 are plane 1's rows 0..99; picture row 100 is stored in neither plane;
// picture rows 101..199 are plane 2's rows 0..98.
inline constexpr int kPictureMiddleRow = 100;
inline constexpr int kPlane2FirstPictureRow = 101;

// kPlaneColumns columns x `kRows` rows of depth values, column index fastest.
template <class Value, int kRows>
class DepthGrid {
 public:
  DepthGrid() : values_(static_cast<std::size_t>(kPlaneColumns) * kRows, 0) {}
  Value& at(int column, int row) { return values_[Index(column, row)]; }
  Value at(int column, int row) const { return values_[Index(column, row)]; }
  std::span<Value> words() { return values_; }
  std::span<const Value> words() const { return values_; }

 private:
  static std::size_t Index(int column, int row) {
    return static_cast<std::size_t>(row) * kPlaneColumns + static_cast<std::size_t>(column);
  }
  std::vector<Value> values_;
};

using DepthPlane = DepthGrid<std::int16_t, kPlaneRows>;
using DepthPicture = DepthGrid<std::int16_t, kPictureRows>;

struct DepthPlanes {
  DepthPlane plane1;
  DepthPlane plane2;
};

// The picture's rows that plane 1 stores, and those that plane 2 stores.
DepthPlane UpperPlaneOf(const DepthPicture& picture);
DepthPlane LowerPlaneOf(const DepthPicture& picture);
DepthPlanes PlanesOfPicture(const DepthPicture& picture);

}  // namespace dotveil
