/*
 * Writes the dome to disk as a data set and compares a written PNG with a copy of a screen. The
 * writer derives the file names first, saves both planes under them, then writes the descriptor.
 * The comparison settles format and sizes before it looks at palette entries and pixels.
 */
#include "batch/batch_fixture.h"

#include "pictures/png_fixture.h"
#include "depth/data_set_files.h"
#include "support/test_host.h"

namespace dotveil::testing {

void WriteDomeDataSet(const std::filesystem::path& folder, const std::string& base) {
  TestHost host;
  Device device(host, folder);
  DataSet set = DeriveDataSetNames(base);
  set.description = "A dome";
  const DepthPlanes planes = PlanesOfPicture(DomePicture());
  SaveDepthPlane(device, set.plane_names[0], planes.plane1);
  SaveDepthPlane(device, set.plane_names[1], planes.plane2);
  WriteDataSetDescriptor(device, set.file_name, set);
}

void ExpectPictureIsScreen(const std::filesystem::path& png, const FrameCopy& screen) {
  const PngPicture picture = ReadPngPicture(png);
  ASSERT_EQ(picture.colours, PngColours::Palette);
  ASSERT_EQ(picture.bit_depth, 8);
  ASSERT_EQ(picture.width_px, screen.width_px);
  ASSERT_EQ(picture.height_px, screen.height_px);
  ASSERT_EQ(picture.palette.size(), screen.palette.size());
  for (std::size_t i = 0; i < screen.palette.size(); ++i) {
    const Rgb6 level = screen.palette[i];
    EXPECT_EQ(picture.palette[i],
              (std::array<std::uint8_t, 3>{WidenLevel(level.red), WidenLevel(level.green),
                                           WidenLevel(level.blue)}))
        << "palette entry " << i;
  }
  // Mismatches are counted and judged once, so a shifted picture gives one failure and not
  // thousands. Screen rows lie 640 pixels apart whatever the width.
  int differing = 0;
  for (int y = 0; y < screen.height_px; ++y)
    for (int x = 0; x < screen.width_px; ++x)
      differing += picture.Sample(x, y, 0) != screen.pixels[static_cast<std::size_t>(y) * 640 + x];
  EXPECT_EQ(differing, 0);
}

}  // namespace dotveil::testing
