// PCX pictures the import does not read as they are: the header's size and layout and the
// values over 15 are reported on standard error with what is drawn, --verify names the part
// drawn, and the picture drawn stays the one the import makes.
#include "pictures/pcx_layout.h"

#include <gtest/gtest.h>

#include <functional>

#include "batch/batch_fixture.h"
#include "pictures/png_fixture.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

// A PCX file: the header, then for each row and each plane, bytes_per_line values, each as a
// single byte where it can be one and as a run of one where it cannot (192 and above).
std::vector<std::uint8_t> PcxFile(int width_px, int height_px, int planes,
                                  const std::function<int(int x, int y, int plane)>& value) {
  std::vector<std::uint8_t> bytes = PcxHeader(width_px, height_px, 8, planes);
  for (int y = 0; y < height_px; ++y)
    for (int plane = 0; plane < planes; ++plane)
      for (int x = 0; x < width_px; ++x) {
        const auto v = static_cast<std::uint8_t>(value(x, y, plane));
        if (v >= 0xC0) bytes.push_back(0xC1);
        bytes.push_back(v);
      }
  return bytes;
}

struct LayoutCase {
  const char* name;
  std::vector<std::uint8_t> file;
  std::vector<std::string> lines;  // after "dotveil-render: NAME.PCX: "
  const char* drawn;               // in the --verify line, or nullptr for none
};

constexpr const char* kPngHint =
    "for a grey depth map, give it as a PNG instead: its grey levels are scaled to the depths 0 "
    "to 15";

std::vector<LayoutCase> LayoutCases() {
  const auto dome = [](int x, int y, int) { return DomeDepth(x % 320, y % 200); };
  return {
      {"import_ready", PcxFile(320, 200, 1, dome), {}, nullptr},
      {"large",
       PcxFile(640, 480, 1, dome),
       {"a 640 x 480 PCX picture of 8 bits per pixel in 1 plane; the import reads every PCX "
        "picture as 320 x 200 pixels of one byte each, so what is drawn comes from rows 1 to 100 "
        "of the 640 x 480 picture, garbled where its layout differs",
        kPngHint},
       "rows 1 to 100 of the 640 x 480 picture"},
      {"grey_levels",
       PcxFile(320, 200, 1, [](int x, int, int) { return x % 256; }),
       {"12800 pixels of values above 15 (in runs) are drawn as 15",
        "44800 pixels of values 16 to 191 (single bytes) are drawn as those values, depths beyond "
        "15",
        kPngHint},
       nullptr},
      {"colour_24_bit",
       PcxFile(320, 200, 3, [](int x, int y, int plane) { return plane ? 0 : DomeDepth(x, y); }),
       {"a 320 x 200 PCX picture of 8 bits per pixel in 3 planes; the import reads every PCX "
        "picture as 320 x 200 pixels of one byte each, so what is drawn comes from rows 1 to 67 "
        "of the 320 x 200 picture, garbled where its layout differs",
        kPngHint},
       "rows 1 to 67 of the 320 x 200 picture"},
  };
}

class PcxLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PcxLayoutTest, ReportedWithThePartDrawn) {
  TempFolder folder;
  folder.Write("A.PCX", GetParam().file);
  const std::string input = (folder / "A.PCX").string();
  const CliResult result = RunCli({input, "-o", (folder / "a.png").string(), "--verify"});
  ASSERT_TRUE(result.status == 0 || result.status == 3) << result.err;
  std::string expected_err;
  for (const std::string& line : GetParam().lines)
    expected_err += "dotveil-render: " + input + ": " + line + "\n";
  EXPECT_EQ(result.err, expected_err);
  const std::string label =
      GetParam().drawn ? input + " (drawn: " + GetParam().drawn + "): " : input + ": ";
  EXPECT_TRUE(result.out.starts_with(label)) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PcxLayoutTest, ::testing::ValuesIn(LayoutCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(PcxLayoutOfBytesTest, ShortFilesAndTheRowsTheDataReaches) {
  EXPECT_FALSE(ReadPcxLayout(std::vector<std::uint8_t>(127, 0)));
  // A header alone: the rest reads as zeros, none of them the picture's own.
  const std::optional<PcxLayout> header_only = ReadPcxLayout(PcxHeader(320, 200, 8, 1));
  ASSERT_TRUE(header_only);
  EXPECT_EQ(header_only->rows_drawn, 0);
  EXPECT_TRUE(header_only->AsTheImportReadsIt());
  // Half the rows of pixel data.
  std::vector<std::uint8_t> half = PcxHeader(320, 200, 8, 1);
  half.resize(half.size() + 320 * 100, 3);
  const std::optional<PcxLayout> half_layout = ReadPcxLayout(half);
  ASSERT_TRUE(half_layout);
  EXPECT_EQ(half_layout->rows_drawn, 100);
}

}  // namespace
}  // namespace dotveil::testing
