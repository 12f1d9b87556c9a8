// Textures from any picture file: the same texels as a PNG, a PPM or PGM (binary and plain, 8 and
// 16 bits) or a JPEG give the pictures a PNG of them gives; broken Netpbm files are refused; and
// --magnify draws each texel or dot as N x N pixels while the links stay per pixel.
#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <random>
#include <set>
#include <string>

#include "batch/batch_fixture.h"
#include "batch/linked_fixture.h"
#include "pictures/png_fixture.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kTextureWidth = 300, kTextureHeight = 40;
// A texture of many colours has each chain's colour turned over in its lowest bits, too little
// to see: its colours are compared without them.
constexpr std::uint32_t kAboveLowestBits = 0xFEFEFE;

// The texels, red, green and blue (all three alike for grey), from a fixed seed.
std::vector<int> Texels(bool grey, int largest) {
  std::mt19937 random(5);
  std::vector<int> texels;
  for (int i = 0; i < kTextureWidth * kTextureHeight; ++i) {
    const int red = static_cast<int>(random() % (largest + 1));
    const int green = grey ? red : static_cast<int>(random() % (largest + 1));
    const int blue = grey ? red : static_cast<int>(random() % (largest + 1));
    texels.insert(texels.end(), {red, green, blue});
  }
  return texels;
}

// A Netpbm picture of the texels: P6 or P3 in colour, P5 or P2 in grey.
std::string Netpbm(bool grey, bool plain, int largest) {
  const std::vector<int> texels = Texels(grey, largest);
  std::string file = std::string("P") + (grey ? (plain ? "2" : "5") : (plain ? "3" : "6")) +
                     "\n# a comment\n" + std::to_string(kTextureWidth) + " " +
                     std::to_string(kTextureHeight) + "\n" + std::to_string(largest) + "\n";
  for (std::size_t i = 0; i < texels.size(); i += 3)
    for (std::size_t c = 0; c < (grey ? 1u : 3u); ++c) {
      const int sample = texels[i + c];
      if (plain) {
        file += std::to_string(sample) + (c + 1 == (grey ? 1u : 3u) ? "\n" : " ");
      } else {
        if (largest > 255) file += static_cast<char>(sample >> 8);
        file += static_cast<char>(sample & 0xFF);
      }
    }
  return file;
}

// The PNG of the same texels, each sample at 8 bits.
void WriteTexturePng(const fs::path& path, bool grey, int largest) {
  const std::vector<int> texels = Texels(grey, largest);
  WritePng(
      path,
      {kTextureWidth, kTextureHeight, PNG_COLOR_TYPE_RGB, 8, false, 0, [=](int x, int y, int c) {
         const int sample = texels[static_cast<std::size_t>((y * kTextureWidth + x) * 3 + c)];
         return (sample * 255 + largest / 2) / largest;
       }});
}

void WriteSphereMap(const fs::path& path) {
  WritePng(path, {400, 200, PNG_COLOR_TYPE_GRAY, 8, false, 0, [](int x, int y, int) {
                    const double dx = (x - 200) / 80.0, dy = (y - 100) / 80.0;
                    return dx * dx + dy * dy < 1 ? 200 : 0;
                  }});
}

CliResult Draw(const TempFolder& folder, const std::string& out, std::vector<std::string> extra) {
  std::vector<std::string> arguments{(folder / "map.png").string(),
                                     "-o",
                                     (folder / out).string(),
                                     "--method",
                                     "sirds",
                                     "--seed",
                                     "9"};
  for (std::string& argument : extra)
    arguments.push_back(argument.starts_with('@') ? (folder / argument.substr(1)).string()
                                                  : argument);
  return RunCli(arguments);
}

struct NetpbmCase {
  const char* name;
  bool grey;
  bool plain;
  int largest;
};

TEST(TextureFilesTest, NetpbmPicturesGiveThePicturesTheirPngGives) {
  for (const NetpbmCase& c :
       {NetpbmCase{"p6", false, false, 255}, NetpbmCase{"p6_16_bits", false, false, 1000},
        NetpbmCase{"p3", false, true, 255}, NetpbmCase{"p5", true, false, 255},
        NetpbmCase{"p2_small_largest", true, true, 15}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteSphereMap(folder / "map.png");
    WriteTexturePng(folder / "texture.png", c.grey, c.largest);
    folder.Write("texture.ppm", Netpbm(c.grey, c.plain, c.largest));
    ASSERT_EQ(Draw(folder, "png.png", {"--texture", "@texture.png"}).status, 0);
    const CliResult result = Draw(folder, "ppm.png", {"--texture", "@texture.ppm"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(folder.Read("png.png") == folder.Read("ppm.png"));
  }
}

TEST(TextureFilesTest, AJpegGivesEveryFreePixelOneOfItsColours) {
  TempFolder folder;
  WriteSphereMap(folder / "map.png");
  const std::vector<int> texels = Texels(false, 255);
  std::vector<unsigned char> rgb(texels.begin(), texels.end());
  tjhandle encoder = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  ASSERT_EQ(tjCompress2(encoder, rgb.data(), kTextureWidth, 0, kTextureHeight, TJPF_RGB, &jpeg,
                        &size, TJSAMP_444, 90, 0),
            0);
  folder.Write("texture.jpg", std::vector<std::uint8_t>(jpeg, jpeg + size));
  // Its colours as libjpeg-turbo decodes them.
  tjhandle decoder = tjInitDecompress();
  std::vector<unsigned char> decoded(rgb.size());
  ASSERT_EQ(tjDecompress2(decoder, jpeg, size, decoded.data(), kTextureWidth, 0, kTextureHeight,
                          TJPF_RGB, TJFLAG_ACCURATEDCT),
            0);
  tjFree(jpeg);
  tjDestroy(encoder);
  tjDestroy(decoder);
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i < decoded.size(); i += 3)
    colours.insert(
        (std::uint32_t{decoded[i]} << 16 | std::uint32_t{decoded[i + 1]} << 8 | decoded[i + 2]) &
        kAboveLowestBits);
  const CliResult result = Draw(folder, "jpeg.png", {"--texture", "@texture.jpg"});
  ASSERT_EQ(result.status, 0) << result.err;
  const PictureKeys picture = ReadPictureKeys(folder / "jpeg.png");
  std::size_t outside = 0;
  for (const std::uint32_t key : picture.keys)
    outside += colours.count(key & kAboveLowestBits) ? 0 : 1;
  EXPECT_EQ(outside, 0u);
}

struct BrokenCase {
  const char* name;
  std::string file;
  const char* reason;
};

TEST(TextureFilesTest, BrokenNetpbmPicturesAreRefusedWithTheReason) {
  for (const BrokenCase& c : {
           BrokenCase{"short", "P6\n4 4\n255\nabc", "ends before the picture's last row"},
           BrokenCase{"largest_zero", "P5\n2 2\n0\n....", "largest sample is not 1 to 65535"},
           BrokenCase{"largest_too_large", "P5\n2 2\n65536\n", "largest sample is not 1 to 65535"},
           BrokenCase{"sample_above_largest", "P2\n2 1\n15\n3 16\n", "above the largest sample"},
           BrokenCase{"no_pixels", "P6\n0 4\n255\n", "has no pixels"},
           BrokenCase{"too_large", "P5\n99999 99999\n255\n", "too large"},
           BrokenCase{"number_too_long", "P5\n1234567890 1\n255\n", "width is too large"},
           BrokenCase{"no_height", "P3\n4", "height is missing"},
           BrokenCase{"plain_short", "P3\n2 1\n255\n1 2 3 4", "sample is missing"},
       }) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteSphereMap(folder / "map.png");
    folder.Write("texture.ppm", c.file);
    const CliResult result = Draw(folder, "out.png", {"--texture", "@texture.ppm"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(folder / "out.png"));
  }
}

struct MagnifyCase {
  const char* name;
  std::vector<std::string> colours;
  bool verified;           // the shape still shows to --verify's decoder
  std::uint32_t compared;  // the bits of a colour key compared
};

TEST(TextureFilesTest, MagnifiedTexelsAndDotsAreSquaresAndTheShapeStillShows) {
  constexpr int kFactor = 3;
  for (const MagnifyCase& c :
       {MagnifyCase{"dots", {}, true, ~0u},
        MagnifyCase{"texture", {"--texture", "@noise.png"}, false, kAboveLowestBits},
        MagnifyCase{"dot_palette", {"--palette", "2"}, false, ~0u}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteSphereMap(folder / "map.png");
    WriteNoiseTexture(folder / "noise.png");
    std::vector<std::string> plain = c.colours;
    ASSERT_EQ(Draw(folder, "plain.png", plain).status, 0);
    std::vector<std::string> once = c.colours;
    once.insert(once.end(), {"--magnify", "1"});
    ASSERT_EQ(Draw(folder, "once.png", once).status, 0);
    EXPECT_TRUE(folder.Read("plain.png") == folder.Read("once.png"));

    std::vector<std::string> magnified = c.colours;
    magnified.insert(magnified.end(), {"--magnify", std::to_string(kFactor)});
    if (c.verified) magnified.push_back("--verify");
    const CliResult result = Draw(folder, "big.png", magnified);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    const PictureKeys picture = ReadPictureKeys(folder / "big.png");
    EXPECT_EQ(picture.width_px, 400);
    // Over the far plane above the sphere, where the rows run alike: of every kFactor pixels
    // side by side, kFactor - 1 equal their right neighbour, every row but the last of each
    // kFactor equals the one below it, and the cells are not all alike.
    std::set<std::uint32_t> cells;
    int same_across = 0, same_down = 0, pairs_across = 0, pairs_down = 0;
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x + 1 < 400; ++x) {
        const std::uint32_t key = picture.at(x, y) & c.compared;
        same_across += key == (picture.at(x + 1, y) & c.compared);
        ++pairs_across;
        if (y % kFactor != kFactor - 1) {
          same_down += key == (picture.at(x, y + 1) & c.compared);
          ++pairs_down;
        }
        cells.insert(picture.at(x, y));
      }
    const double across = static_cast<double>(same_across) / pairs_across;
    EXPECT_NEAR(across, (kFactor - 1.0) / kFactor, 0.05);
    EXPECT_GE(static_cast<double>(same_down) / pairs_down, 0.98);
    EXPECT_GT(cells.size(), 4u);
  }
}

}  // namespace
}  // namespace dotveil::testing
