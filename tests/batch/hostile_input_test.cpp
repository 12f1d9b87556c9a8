// Inputs built to take memory: files far shorter than their headers claim, maps and textures far
// larger than the picture drawn from them, and an input that runs out of memory. Each is read in
// a child process held to a little more address space than it has, so that what an input takes
// shows as a failure beyond the limit.
#include <gtest/gtest.h>
#include <png.h>
#include <sched.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "pictures/png_fixture.h"
#include "hosts/batch/batch_run.h"
#include "inputs/depth_input.h"
#include "files/input_error.h"
#include "pictures/jpeg_depth_map.h"
#include "pictures/texture_input.h"
#include "sirds/row_bands.h"
#include "support/address_space_limit.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

constexpr std::uint32_t kClaimedSide = 16000;

void PutBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int count = 4) {
  for (int shift = 8 * (count - 1); shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A grey PNG whose header says 16000 x 16000 and whose data stops after its first bytes.
std::vector<std::uint8_t> ShortPngOfAHugePicture() {
  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& content) {
    PutBigEndian(bytes, static_cast<std::uint32_t>(content.size()));
    const std::size_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), content.begin(), content.end());
    PutBigEndian(bytes, static_cast<std::uint32_t>(crc32(0, bytes.data() + start,
                                                         static_cast<uInt>(bytes.size() - start))));
  };
  std::vector<std::uint8_t> header;
  PutBigEndian(header, kClaimedSide);
  PutBigEndian(header, kClaimedSide);
  header.insert(header.end(), {8, 0, 0, 0, 0});
  chunk("IHDR", header);
  chunk("IDAT", {0x78, 0xda, 0x63, 0x60});
  chunk("IEND", {});
  return bytes;
}

// A baseline grey JPEG whose header says 16000 x 16000, cut short in its first scan.
std::vector<std::uint8_t> ShortJpegOfAHugePicture() {
  std::vector<std::uint8_t> bytes = {0xff, 0xd8};
  const auto segment = [&](std::uint8_t marker, const std::vector<std::uint8_t>& content) {
    bytes.insert(bytes.end(), {0xff, marker});
    PutBigEndian(bytes, static_cast<std::uint32_t>(content.size() + 2), 2);
    bytes.insert(bytes.end(), content.begin(), content.end());
  };
  std::vector<std::uint8_t> quant(65, 1);
  quant[0] = 0;
  segment(0xdb, quant);
  std::vector<std::uint8_t> frame = {8};
  PutBigEndian(frame, kClaimedSide, 2);
  PutBigEndian(frame, kClaimedSide, 2);
  frame.insert(frame.end(), {1, 1, 0x11, 0});
  segment(0xc0, frame);
  // One code of one bit in each table: DC difference 0, and end of block.
  for (const std::uint8_t table : {std::uint8_t{0x00}, std::uint8_t{0x10}}) {
    std::vector<std::uint8_t> codes(17, 0);
    codes[0] = table;
    codes[1] = 1;
    codes.push_back(0);
    segment(0xc4, codes);
  }
  segment(0xda, {1, 1, 0, 0, 0x3f, 0});
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

// A grey map of a raised square in the middle.
void WriteGreyMap(const std::filesystem::path& path, int width, int height) {
  WritePng(path, {width, height, PNG_COLOR_TYPE_GRAY, 8, false, 0, [=](int x, int y, int) {
                    return x > width / 4 && x < 3 * width / 4 && y > height / 4 &&
                                   y < 3 * height / 4
                               ? 192
                               : 0;
                  }});
}

// The child kept to one core, so that a run starts the same threads on any machine, and the
// address space their stacks reserve, beyond what the input takes.
rlim_t OnOneCoreThreadStacks() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof allowed, &allowed);
  int first = 0;
  while (!CPU_ISSET(first, &allowed)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  sched_setaffinity(0, sizeof one, &one);
  rlimit stack{};
  getrlimit(RLIMIT_STACK, &stack);
  const rlim_t each = stack.rlim_cur == RLIM_INFINITY ? 8 * kMebibyte : stack.rlim_cur;
  return (3 * rlim_t{UsableCores()} + 2) * (each + kMebibyte);
}

// Whether the run ended in the child within the address space allowed (and its threads' stacks),
// with the status and a line naming the input and saying why.
int RunWithin(rlim_t more_bytes, const std::vector<std::string>& arguments, int status,
              const std::string& line) {
  LimitAddressSpaceGrowth(more_bytes + OnOneCoreThreadStacks());
  const CliResult result = RunCli(arguments);
  return result.status == status && result.err.find(line) != std::string::npos ? 0 : 1;
}

struct ShortFileCase {
  const char* name;
  std::vector<std::string> arguments;  // @NAME for a file of the folder
  std::string line;                    // what standard error says, @NAME for the file
};

class ShortFileTest : public ::testing::TestWithParam<ShortFileCase> {};

TEST_P(ShortFileTest, FailsWithinLittleMemory) {
  if (!DOTVEIL_ADDRESS_SPACE_LIMITS)
    GTEST_SKIP() << "no address space limit under AddressSanitizer";
  TempFolder folder;
  folder.Write("claims.png", ShortPngOfAHugePicture());
  folder.Write("claims.jpg", ShortJpegOfAHugePicture());
  WriteGreyMap(folder / "map.png", 300, 200);
  const auto placed = [&](std::string text) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
      const std::size_t end = text.find_first_of(" :", at);
      const std::string name = text.substr(at + 1, end == std::string::npos ? end : end - at - 1);
      text.replace(at, name.size() + 1, (folder / name).string());
    }
    return text;
  };
  std::vector<std::string> arguments;
  for (const std::string& argument : GetParam().arguments) arguments.push_back(placed(argument));
  EXPECT_EXIT(std::exit(RunWithin(64 * kMebibyte, arguments, 1, placed(GetParam().line))),
              ::testing::ExitedWithCode(0), "");
}

const std::string kPngCut = ": cannot read the PNG: ";
const std::string kJpegCut = ": cannot read the JPEG: Premature end of JPEG file";

INSTANTIATE_TEST_SUITE_P(
    Paths, ShortFileTest,
    ::testing::Values(
        ShortFileCase{"size",
                      {"@claims.png", "--method", "sirds", "--size", "200x150", "-o", "@o.png"},
                      "@claims.png" + kPngCut},
        ShortFileCase{
            "verify",
            {"@claims.png", "--method", "sirds", "--size", "200x150", "--verify", "-o", "@o.png"},
            "@claims.png" + kPngCut},
        ShortFileCase{"oversample",
                      {"@claims.png", "--method", "sirds", "--size", "200x150", "--oversample", "3",
                       "-o", "@o.png"},
                      "@claims.png" + kPngCut},
        ShortFileCase{"texture",
                      {"@map.png", "--method", "sirds", "--texture", "@claims.png", "-o", "@o.png"},
                      "@claims.png" + kPngCut},
        ShortFileCase{
            "reveal", {"--reveal", "@claims.png", "-o", "@o.png"}, "@claims.png" + kPngCut},
        ShortFileCase{"check_linked",
                      {"--check", "@map.png", "@claims.png", "--method", "sirds"},
                      "@claims.png" + kPngCut},
        ShortFileCase{"jpeg_linked",
                      {"@claims.jpg", "--method", "sirds", "--size", "200x150", "-o", "@o.png"},
                      "@claims.jpg" + kJpegCut},
        ShortFileCase{"jpeg_classic", {"@claims.jpg", "-o", "@o.png"}, "@claims.jpg" + kJpegCut}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A large map, whose depths alone take 216 MB at its own size, and a small one.
class LargeInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DOTVEIL_ADDRESS_SPACE_LIMITS)
      GTEST_SKIP() << "no address space limit under AddressSanitizer";
    WriteGreyMap(folder / "large.png", 6000, 4500);
    WriteGreyMap(folder / "small.png", 300, 200);
  }
  TempFolder folder;
};

// A map far larger than the picture drawn from it, or a texture far larger than the picture,
// takes the memory of the picture.
TEST_F(LargeInputTest, IsDrawnWithinTheMemoryOfThePicture) {
  const std::string large = (folder / "large.png").string();
  const std::string out = (folder / "o.png").string();
  const std::vector<std::vector<std::string>> runs = {
      {large, "--method", "sirds", "--size", "300x200", "--verify", "-o", out},
      {large, "--method", "sirds", "--size", "300x200", "--oversample", "4", "-o", out},
      {(folder / "small.png").string(), "--method", "sirds", "--texture", large, "-o", out}};
  for (const std::vector<std::string>& arguments : runs)
    EXPECT_EXIT(std::exit(RunWithin(48 * kMebibyte, arguments, 0, "")),
                ::testing::ExitedWithCode(0), "")
        << arguments[0] << " " << arguments[4];
}

// An input that needs more memory than there is fails alone, named, and the others are drawn.
// The large map is drawn at its own size, with --verify.
TEST_F(LargeInputTest, AnInputOutOfMemoryFailsAlone) {
  const auto run = [&] {
    LimitAddressSpaceGrowth(128 * kMebibyte + OnOneCoreThreadStacks());
    const CliResult result =
        RunCli({(folder / "large.png").string(), (folder / "small.png").string(), "--method",
                "sirds", "--verify", "-j", "1", "-o", (folder / "out").string() + "/"});
    const bool named =
        result.err.find((folder / "large.png").string() + ": out of memory\n") != std::string::npos;
    return result.status == 1 && named &&
                   FolderListing(folder / "out") == std::vector<std::string>{"small.png"}
               ? 0
               : 1;
  };
  EXPECT_EXIT(std::exit(run()), ::testing::ExitedWithCode(0), "");
}

// A progressive JPEG holds all its coefficients while it is decoded: one too large to hold is
// refused; a small one is read.
TEST(JpegMapTest, AProgressiveMapTooLargeToHoldIsRefused) {
  TempFolder folder;
  const auto write_progressive = [&](const char* name, int width, int height) {
    std::vector<unsigned char> grey(static_cast<std::size_t>(width) * height, 128);
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(tjCompress2(encoder, grey.data(), width, width, height, TJPF_GRAY, &jpeg, &size,
                          TJSAMP_GRAY, 90, TJFLAG_PROGRESSIVE),
              0);
    folder.Write(name, std::vector<std::uint8_t>(jpeg, jpeg + size));
    tjFree(jpeg);
    tjDestroy(encoder);
  };
  write_progressive("large.jpg", 6000, 6000);
  write_progressive("small.jpg", 64, 48);
  try {
    ReadJpegGreyPicture(folder / "large.jpg", PngSampling{320, 200});
    ADD_FAILURE() << "a progressive map of 72 MB of coefficients was read";
  } catch (const InputError& failure) {
    EXPECT_STREQ(failure.what(), "the picture is too large (6000 x 6000 pixels)");
  }
  const PngPicture small = ReadJpegGreyPicture(folder / "small.jpg", PngSampling{320, 200});
  EXPECT_EQ(small.source_width_px, 64);
  EXPECT_EQ(small.bytes.size(), std::size_t{320} * 200);
  EXPECT_NEAR(small.bytes[0], 128, 1);
}

// A texture keeps the window of the picture's size at its top left, and all of a smaller one.
TEST(TextureTest, KeepsTheWindowThePictureUses) {
  TempFolder folder;
  WritePng(folder / "tile.png", {50, 40, PNG_COLOR_TYPE_RGB, 8, false, 0, [](int x, int y, int c) {
                                   return c == 0 ? x : c == 1 ? y : 7;
                                 }});
  const RgbPicture window = ReadTexture(folder / "tile.png", {30, 20});
  ASSERT_EQ(window.width_px, 30);
  ASSERT_EQ(window.height_px, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      ASSERT_EQ(window.at(x, y).red, x);
      ASSERT_EQ(window.at(x, y).green, y);
    }
  const RgbPicture whole = ReadTexture(folder / "tile.png", {640, 30});
  EXPECT_EQ(whole.width_px, 50);
  EXPECT_EQ(whole.height_px, 30);
  EXPECT_EQ(whole.at(49, 29).red, 49);
}

}  // namespace
}  // namespace dotveil::testing
