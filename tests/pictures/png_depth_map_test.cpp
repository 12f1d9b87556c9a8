// PNG depth maps: the depth level of each kind of picture (grey of every bit depth, grey with
// alpha, colour, palette), the scaling of other sizes, interlaced files, pictures handed over row
// by row, and the files that are not usable depth maps.
#include "pictures/png_depth_map.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cmath>

#include "pictures/png_fixture.h"
#include "files/input_error.h"
#include "pictures/png_picture.h"
#include "support/address_space_limit.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

// One row of the level table below. The level is the rounded share of 15 for grey and colour
// samples, but the index itself for palette pictures.
struct LevelCase {
  const char* name;
  int colour_type;
  int bit_depth;
  // Channel values of the one pixel, and the level it must give.
  std::vector<int> channels;
  int level;
};

// The parameter is a whole case, so each entry of the table runs and is reported as a test of its
// own.
class PngLevelTest : public ::testing::TestWithParam<LevelCase> {};

// Writes a one-pixel PNG, reads it back through the file reader and compares the level. The lambda
// is asked for one channel at a time, so a case needs as many channel values as its colour type
// has channels.
TEST_P(PngLevelTest, PixelGivesItsLevel) {
  const LevelCase& c = GetParam();
  TempFolder folder;
  WritePng(folder / "map.png", {1, 1, c.colour_type, c.bit_depth, false, 256,
                                [&](int, int, int channel) { return c.channels[channel]; }});
  const DepthPicture picture = ReadPngDepthMap(folder / "map.png");
  // Opposite corners are looked at because scaling must spread the single pixel over all 320 x 200
  // points: column 319 maps to 319 * 1 / 320 = 0, row 199 to 199 * 1 / 200 = 0.
  EXPECT_EQ(picture.at(0, 0), c.level);
  EXPECT_EQ(picture.at(319, 199), c.level);  // a 1 x 1 map covers the whole picture
}

// Grey levels are sample * 15 / largest sample, so one level of 16-bit grey is 65535 / 15 = 4369.
// The samples 2185 and 2184 share their high byte, 8, and differ only in the low one; dropping
// that byte would give both the same level. The colour cases weigh red, green and blue by 0.299,
// 0.587 and 0.114, as 15 * 0.299 = 4.485 shows. Palette indices are not scaled, only held to 15,
// as index 200 shows.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PngLevelTest,
    ::testing::Values(
        LevelCase{"grey1_white", PNG_COLOR_TYPE_GRAY, 1, {1}, 15},
        LevelCase{"grey1_black", PNG_COLOR_TYPE_GRAY, 1, {0}, 0},
        LevelCase{"grey2_one", PNG_COLOR_TYPE_GRAY, 2, {1}, 5},
        LevelCase{"grey4_seven", PNG_COLOR_TYPE_GRAY, 4, {7}, 7},
        LevelCase{"grey8_top", PNG_COLOR_TYPE_GRAY, 8, {255}, 15},
        LevelCase{"grey8_above_half", PNG_COLOR_TYPE_GRAY, 8, {128}, 8},  // 7.53
        LevelCase{"grey8_below_half", PNG_COLOR_TYPE_GRAY, 8, {127}, 7},  // 7.47
        LevelCase{"grey16_top", PNG_COLOR_TYPE_GRAY, 16, {65535}, 15},
        LevelCase{"grey16_one_level", PNG_COLOR_TYPE_GRAY, 16, {4369}, 1},
        LevelCase{"grey16_low_byte_counts", PNG_COLOR_TYPE_GRAY, 16, {2185}, 1},  // 0.5001
        LevelCase{"grey16_just_below", PNG_COLOR_TYPE_GRAY, 16, {2184}, 0},       // 0.4999
        LevelCase{"grey_alpha_ignores_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {255, 0}, 15},
        LevelCase{"grey_alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0, 65535}, 0},
        LevelCase{"rgb_red", PNG_COLOR_TYPE_RGB, 8, {255, 0, 0}, 4},    // 4.485
        LevelCase{"rgb_green", PNG_COLOR_TYPE_RGB, 8, {0, 255, 0}, 9},  // 8.805
        LevelCase{"rgb_blue", PNG_COLOR_TYPE_RGB, 8, {0, 0, 255}, 2},   // 1.71
        LevelCase{"rgb_grey_as_grey", PNG_COLOR_TYPE_RGB, 8, {128, 128, 128}, 8},
        LevelCase{"rgba16_white", PNG_COLOR_TYPE_RGB_ALPHA, 16, {65535, 65535, 65535, 0}, 15},
        LevelCase{"palette_index", PNG_COLOR_TYPE_PALETTE, 8, {9}, 9},
        LevelCase{"palette_index_clamped", PNG_COLOR_TYPE_PALETTE, 8, {200}, 15},
        LevelCase{"palette4_index", PNG_COLOR_TYPE_PALETTE, 4, {14}, 14},
        LevelCase{"palette1_index", PNG_COLOR_TYPE_PALETTE, 1, {1}, 1}),
    [](const ::testing::TestParamInfo<LevelCase>& param_info) {
      // GoogleTest puts this after the test's name, so the names must be unique and made of
      // letters, digits and underscores.
      return std::string(param_info.param.name);
    });

// Maps of 8 bits and fewer take their levels from a table of the sample's values: every value
// of every such kind gives the level of the pixel-by-pixel rule.
TEST(PngLevelTest, EveryValueOfSmallSamplesGivesThePixelsLevel) {
  // The layout of one kind of map. The channel count is given by hand because the map is built in
  // memory and no PNG header supplies it.
  struct Kind {
    PngColours colours;
    int bit_depth;
    int channels;
  };
  for (const Kind kind : {Kind{PngColours::Grey, 1, 1}, Kind{PngColours::Grey, 2, 1},
                          Kind{PngColours::Grey, 4, 1}, Kind{PngColours::Grey, 8, 1},
                          Kind{PngColours::GreyAlpha, 8, 2}, Kind{PngColours::Palette, 8, 1},
                          Kind{PngColours::Palette, 4, 1}}) {
    // Two pixels: the value and its opposite, each with an alpha that plays no part.
    PngPicture map;
    // A sample takes a whole byte here even at 1, 2 or 4 bits, so a row of two pixels is 2 *
    // channels bytes long and the value can be stored without shifting.
    map.width_px = 2;
    map.height_px = 1;
    map.colours = kind.colours;
    map.bit_depth = kind.bit_depth;
    map.channels = kind.channels;
    map.row_bytes = 2 * static_cast<std::size_t>(kind.channels);
    for (int value = 0; value <= map.MaxSample(); ++value) {
      // The fill of 77 remains only in the alpha bytes of the grey-alpha kind; if alpha had any
      // influence, the levels would come out wrong.
      map.bytes.assign(map.row_bytes, 77);
      map.bytes[0] = static_cast<std::uint8_t>(value);
      // Half a row further on is the first channel of the second pixel: byte 1 with one channel,
      // byte 2 with two.
      map.bytes[map.row_bytes / 2] = static_cast<std::uint8_t>(map.MaxSample() - value);
      const DepthPicture picture = DepthPictureOfPng(map);
      // DepthLevelAt works out a single pixel and serves as the reference for the whole-picture
      // conversion. Column 0 falls on map pixel 0; the single map row serves all 200 picture rows.
      ASSERT_EQ(picture.at(0, 199), DepthLevelAt(map, 0, 0))
          << static_cast<int>(kind.colours) << " " << kind.bit_depth << " " << value;
      // Column 319 falls on 319 * 2 / 320 = 1, the second map pixel.
      ASSERT_EQ(picture.at(319, 0), DepthLevelAt(map, 1, 0))
          << static_cast<int>(kind.colours) << " " << kind.bit_depth << " " << value;
    }
  }
}

// The value of map pixel (x, y): varied enough that a pixel taken from the wrong place shows.
int MapValue(int x, int y) { return (3 * x + 5 * y) % 16; }

// The parameter is the map's width and height.
class PngScalingTest : public ::testing::TestWithParam<std::pair<int, int>> {};

// The map is a palette picture because its indices, all below 16, come out as levels unchanged, so
// a mismatch can only mean that another map pixel was taken.
TEST_P(PngScalingTest, PicturePointTakesTheNearestMapPixel) {
  const auto [width, height] = GetParam();
  TempFolder folder;
  WritePng(folder / "map.png", {width, height, PNG_COLOR_TYPE_PALETTE, 8, false, 16,
                                [](int x, int y, int) { return MapValue(x, y); }});
  const DepthPicture picture = ReadPngDepthMap(folder / "map.png");
  // The integer division rounds down and so stays inside the map: at width 640 the last column
  // takes 319 * 640 / 320 = 638, at width 17 it takes 16. With 3 map rows, picture rows 0 to 66
  // take row 0 and row 67 is the first to take row 1.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(picture.at(x, y), MapValue(x * width / 320, y * height / 200)) << x << "," << y;
}

// The same size, a larger map, a smaller one, and one that shrinks across while it stretches down.
INSTANTIATE_TEST_SUITE_P(Sizes, PngScalingTest,
                         ::testing::Values(std::pair{320, 200}, std::pair{640, 480},
                                           std::pair{17, 9}, std::pair{1000, 3}));

TEST(PngDepthMapTest, InterlacedFileReadsLikeTheSamePictureStraight) {
  TempFolder folder;
  // The values wrap round within 16 bits, so neighbouring pixels differ and a row or column put in
  // the wrong place by the interlacing changes levels.
  const auto grey = [](int x, int y, int) { return (x * 7 + y * 13) * 1000 % 65536; };
  WritePng(folder / "straight.png", {33, 21, PNG_COLOR_TYPE_GRAY, 16, false, 0, grey});
  WritePng(folder / "interlaced.png", {33, 21, PNG_COLOR_TYPE_GRAY, 16, true, 0, grey});
  const DepthPicture straight = ReadPngDepthMap(folder / "straight.png");
  const DepthPicture interlaced = ReadPngDepthMap(folder / "interlaced.png");
  int levels_seen = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(interlaced.at(x, y), straight.at(x, y)) << x << "," << y;
      // Collects a bit per level met. Two pictures wrongly read as blank would agree with each
      // other and leave just bit 0 set, which is the value 1 ruled out below.
      levels_seen |= 1 << straight.at(x, y);
    }
  EXPECT_NE(levels_seen, 1);  // not all 0
}

// A picture handed over row by row gives the rows the whole picture holds, from the top, and
// keeps none itself; a reader that throws stops the reading.
TEST(PngRowReaderTest, RowsHandedOverAreThoseOfTheWholePicture) {
  TempFolder folder;
  const auto grey = [](int x, int y, int) { return (x * 7 + y * 13) * 1000 % 65536; };
  const auto grey4 = [](int x, int y, int) { return (x + 3 * y) % 16; };
  WritePng(folder / "straight.png", {33, 21, PNG_COLOR_TYPE_GRAY, 16, false, 0, grey});
  WritePng(folder / "interlaced.png", {33, 21, PNG_COLOR_TYPE_GRAY, 16, true, 0, grey});
  // Interlaced samples smaller than a byte, in an odd width: 29 samples of 4 bits fill 14 and a
  // half bytes, so a packed row ends in the middle of a byte.
  WritePng(folder / "four_bits.png", {29, 10, PNG_COLOR_TYPE_GRAY, 4, true, 0, grey4});
  for (const char* name : {"straight.png", "interlaced.png", "four_bits.png"}) {
    const PngPicture whole = ReadPngPicture(folder / name);
    std::vector<std::uint8_t> rows;
    int next_row = 0;
    std::size_t row_bytes = 0;
    // The first function receives the layout, the second each row. The layout has to come first,
    // since the row function needs its row_bytes to know how much to copy.
    const PngPicture handed =
        ReadPngPictureRows(folder / name, {[&](const PngPicture& layout) {
                                             EXPECT_TRUE(layout.bytes.empty());
                                             row_bytes = layout.row_bytes;
                                           },
                                           [&](int y, const std::uint8_t* samples) {
                                             // Counting along with the rows proves that each comes
                                             // once and in order from the top, for interlaced
                                             // files too, whose data is stored in several passes.
                                             EXPECT_EQ(y, next_row++);
                                             rows.insert(rows.end(), samples, samples + row_bytes);
                                           }});
    EXPECT_EQ(next_row, whole.height_px) << name;
    EXPECT_EQ(row_bytes, whole.row_bytes) << name;
    EXPECT_TRUE(rows == whole.bytes) << name;
    EXPECT_TRUE(handed.bytes.empty()) << name;
    EXPECT_EQ(handed.width_px, whole.width_px) << name;
    EXPECT_EQ(handed.bit_depth, whole.bit_depth) << name;
  }
  int rows_seen = 0;
  // The exception thrown for the layout must reach the caller as the InputError it is, and before
  // any row has been handed over.
  EXPECT_THROW(ReadPngPictureRows(folder / "straight.png",
                                  {[](const PngPicture&) { throw InputError("no room"); },
                                   [&](int, const std::uint8_t*) { ++rows_seen; }}),
               InputError);
  EXPECT_EQ(rows_seen, 0);
}

// A PNG whose header announces width x height, with a correct checksum.
std::vector<std::uint8_t> PngHead(std::uint32_t width, std::uint32_t height) {
  // The 8 signature bytes, then the length 13 and the type of the header chunk. PNG stores its
  // numbers with the highest byte first, hence the shifts from 24 down to 0.
  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                     0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (std::uint32_t value : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  // 8-bit grey, no interlacing.
  bytes.insert(bytes.end(), {std::uint8_t{8}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0},
                             std::uint8_t{0}});
  // A chunk's checksum covers its type and content but not its length: 4 + 13 = 17 bytes, starting
  // after the 8 signature and 4 length bytes.
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, bytes.data() + 12, 17));
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
  return bytes;
}

TEST(PngDepthMapTest, UnusableFilesAreRefusedWithTheirReason) {
  TempFolder folder;
  folder.Write("empty.png", std::string());
  folder.Write("text.png", "this is not a picture\n");
  // The checksum is correct and only the width is 0, so the refusal has to come from the size
  // itself.
  folder.Write("nothing.png", PngHead(0, 200));
  WritePng(folder / "whole.png", {64, 64, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                                  [](int x, int y, int) { return (x * y) % 256; }});
  std::vector<std::uint8_t> cut = folder.Read("whole.png");
  // Half the file still holds the complete header, so the failure comes only when the pixels are
  // read.
  cut.resize(cut.size() / 2);
  folder.Write("cut.png", cut);
  std::filesystem::create_directory(folder / "folder.png");

  // Each reason is compared as a beginning, because the message for the cut file goes on after the
  // colon.
  const std::pair<const char*, const char*> cases[] = {
      {"missing.png", "no such file"},      {"empty.png", "the file is empty"},
      {"text.png", "not a PNG file"},       {"nothing.png", "the picture has no pixels (0 x 200)"},
      {"cut.png", "cannot read the PNG: "}, {"folder.png", "is a folder, not a file"},
  };
  for (const auto& [name, reason] : cases) {
    try {
      ReadPngDepthMap(folder / name);
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << name << " was read";
    } catch (const InputError& failure) {
      EXPECT_TRUE(std::string(failure.what()).starts_with(reason))
          << name << ": " << failure.what();
    }
  }
}

// A file that claims a picture of 16383 x 16383 in 68 bytes: its header, a few bytes of image
// data (correct checksums throughout) and its end.
std::vector<std::uint8_t> TinyFileOfAHugePicture() {
  std::vector<std::uint8_t> bytes = PngHead(16383, 16383);
  // A single row of the claimed picture needs more than 16383 bytes, so these 100 run out within
  // the first one and the file must be refused as cut short.
  std::vector<std::uint8_t> zeros(100, 0);
  std::vector<std::uint8_t> data(compressBound(zeros.size()));
  // compress takes the room available in this variable and leaves the size used in it, to which
  // the buffer is then trimmed.
  uLongf data_size = static_cast<uLongf>(data.size());
  compress(data.data(), &data_size, zeros.data(), zeros.size());
  data.resize(data_size);
  const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& content) {
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes.push_back(static_cast<std::uint8_t>(content.size() >> shift));
    // Noted after the length has been written, so that the checksum starts at the type.
    const std::size_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), content.begin(), content.end());
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, bytes.data() + start, static_cast<uInt>(bytes.size() - start)));
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
  };
  chunk("IDAT", data);
  chunk("IEND", {});
  return bytes;
}

// Only the rows and columns the scaling takes are kept, so neither a header's claim nor a large
// real map takes much memory: each is read in a child process allowed 16 MiB more address space
// (a 6000 x 4500 map holds 27 MB of samples).
TEST(PngDepthMapTest, MapsOfAnySizeAreReadWithinLittleMemory) {
  if (!DOTVEIL_ADDRESS_SPACE_LIMITS) GTEST_SKIP() << "no address space limit under AddressSanitizer";
  TempFolder folder;
  folder.Write("claims.png", TinyFileOfAHugePicture());
  // Blocks of 7 x 5 equal pixels. The factor 17 spreads the values 0 to 15 over 0 to 255, and a
  // grey of 17 * v gives exactly level v, so no rounding enters the comparison.
  const auto grey = [](int x, int y, int) { return MapValue(x / 7, y / 5) * 17; };
  WritePng(folder / "straight.png", {6000, 4500, PNG_COLOR_TYPE_GRAY, 8, false, 0, grey});
  WritePng(folder / "interlaced.png", {6000, 4500, PNG_COLOR_TYPE_GRAY, 8, true, 0, grey});
  // 0: read as due; 1: refused as due; 2: anything else.
  const auto read_within_limit = [&](const char* name, bool refused_as_cut) {
    // This runs only inside the child processes of EXPECT_EXIT. The files are written beforehand
    // by the parent, whose own address space stays unlimited.
    LimitAddressSpaceGrowth(16 * kMebibyte);
    try {
      const DepthPicture picture = ReadPngDepthMap(folder / name);
      // The division by 320 or 200 finds the map pixel, the one by 7 or 5 its block. Point (319,
      // 199) takes map pixel (5981, 4477), in block (854, 895), whose value is 7037 % 16 = 13.
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
          if (picture.at(x, y) != MapValue(x * 6000 / 320 / 7, y * 4500 / 200 / 5)) return 2;
      return refused_as_cut ? 2 : 0;
    } catch (const InputError& failure) {
      return refused_as_cut && std::string(failure.what()).starts_with("cannot read the PNG: ")
                 ? 1
                 : 2;
    }
  };
  // The outcome travels as the child's exit code. Holding all the claimed samples would take about
  // 256 MiB, so running out of memory instead of refusing the data would not end with code 1.
  EXPECT_EXIT(std::exit(read_within_limit("claims.png", true)), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(std::exit(read_within_limit("straight.png", false)), ::testing::ExitedWithCode(0),
              "");
  EXPECT_EXIT(std::exit(read_within_limit("interlaced.png", false)),
              ::testing::ExitedWithCode(0), "");
}

// The upper half goes to plane1 row for row. Plane2 takes rows 101 to 199 as its rows 0 to 98 and
// row 99 as its row 99; picture row 100 is expected in neither plane.
TEST(DepthPictureTest, PlanesTakeTheImportRowMapping) {
  DepthPicture picture;
  // Within a column each row has its own value, 3 apart from the next, so a shift by one row
  // shows: plane2 row 99 must hold 297 in column 0, where picture row 100 has 300.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) picture.at(x, y) = static_cast<std::int16_t>(y * 3 + x % 7);
  const DepthPlanes planes = PlanesOfPicture(picture);
  for (int x = 0; x < 320; ++x) {
    for (int r = 0; r < 100; ++r) ASSERT_EQ(planes.plane1.at(x, r), picture.at(x, r));
    for (int r = 0; r < 99; ++r) ASSERT_EQ(planes.plane2.at(x, r), picture.at(x, 101 + r));
    EXPECT_EQ(planes.plane2.at(x, 99), picture.at(x, 99));
    // Row 100 of both planes lies past the rows filled from the picture and must stay 0.
    EXPECT_EQ(planes.plane1.at(x, 100), 0);
    EXPECT_EQ(planes.plane2.at(x, 100), 0);
  }
}

}  // namespace
}  // namespace dotveil::testing
