// Maps that cannot be read within the memory a map may take are refused with a clear line before
// their pixels are read: an interlaced PNG keeps the rows it samples until its last pass, and a
// progressive JPEG is decoded whole, so either claiming more pixels than can be held is refused.
// The files are a few kilobytes whose headers claim the size.
#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutBigEndian(Bytes& bytes, std::uint32_t value, int byte_count) {
  for (int i = byte_count - 1; i >= 0; --i)
    bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutChunk(Bytes& png, const char* type, const Bytes& data) {
  PutBigEndian(png, static_cast<std::uint32_t>(data.size()), 4);
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  const auto crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
  PutBigEndian(png, static_cast<std::uint32_t>(crc), 4);
}

// An interlaced grey PNG whose header claims width x height; its one data chunk holds a few rows.
Bytes ClaimingPng(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBigEndian(header, width, 4);
  PutBigEndian(header, height, 4);
  header.insert(header.end(), {bit_depth, 0, 0, 0, 1});
  PutChunk(png, "IHDR", header);
  const Bytes zeros(4 * (width * (bit_depth / 8) + 1), 0);
  Bytes packed(compressBound(static_cast<uLong>(zeros.size())));
  uLongf packed_size = packed.size();
  compress(packed.data(), &packed_size, zeros.data(), static_cast<uLong>(zeros.size()));
  packed.resize(packed_size);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

// A grey JPEG of 16 x 16 pixels, its frame header then changed to claim width x height.
Bytes ClaimingJpeg(std::uint16_t width, std::uint16_t height, bool progressive) {
  std::vector<unsigned char> grey(16 * 16, 128);
  tjhandle encoder = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int flags = progressive ? TJFLAG_PROGRESSIVE : 0;
  const int failed = tjCompress2(encoder, grey.data(), 16, 16, 16, TJPF_GRAY, &jpeg, &size,
                                 TJSAMP_GRAY, 90, flags);
  Bytes bytes = failed ? Bytes() : Bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(encoder);
  // The frame header: FF C0 (baseline) or FF C2 (progressive), length, precision, height, width.
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
      bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
      bytes[i + 6] = static_cast<std::uint8_t>(height);
      bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
      bytes[i + 8] = static_cast<std::uint8_t>(width);
      break;
    }
  return bytes;
}

struct LargeMapCase {
  const char* name;
  const char* file;
  Bytes bytes;
  std::vector<std::string> options;
  std::string message;
};

void PrintTo(const LargeMapCase& c, std::ostream* os) { *os << c.name; }

class LargeMapsRefusedTest : public ::testing::TestWithParam<LargeMapCase> {};

TEST_P(LargeMapsRefusedTest, IsRefusedWithAClearLine) {
  const LargeMapCase& c = GetParam();
  ASSERT_GT(c.bytes.size(), 100u);
  TempFolder folder;
  folder.Write(c.file, c.bytes);
  std::vector<std::string> arguments = {(folder / c.file).string(), "-o",
                                        (folder / "out.png").string()};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const CliResult result = RunCli(arguments);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "dotveil-render: " + (folder / c.file).string() + ": " + c.message + "\n");
  EXPECT_FALSE(folder.Exists("out.png"));
}

const std::vector<std::string> kLinkedAtScreenSize = {"--method", "sirds", "--size", "640x480"};

INSTANTIATE_TEST_SUITE_P(
    Maps, LargeMapsRefusedTest,
    ::testing::Values(
        // 480 sampled rows of a million bytes held until the last pass: more than 256 MiB.
        LargeMapCase{"interlaced_png", "wide.png", ClaimingPng(1000000, 1000, 8),
                     kLinkedAtScreenSize, "the picture is too large (1000000 x 1000 pixels)"},
        // The classic drawing's 200 rows of two million bytes.
        LargeMapCase{"interlaced_png_classic",
                     "wide.png",
                     ClaimingPng(1000000, 1000, 16),
                     {},
                     "the picture is too large (1000000 x 1000 pixels)"},
        LargeMapCase{"progressive_jpeg", "big.jpg", ClaimingJpeg(16384, 16385, true),
                     kLinkedAtScreenSize, "the picture is too large (16384 x 16385 pixels)"},
        LargeMapCase{"progressive_jpeg_classic",
                     "big.jpg",
                     ClaimingJpeg(16384, 16385, true),
                     {},
                     "the picture is too large (16384 x 16385 pixels)"}),
    [](const ::testing::TestParamInfo<LargeMapCase>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace dotveil::testing
