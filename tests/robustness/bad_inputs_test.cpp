// Bad input of every kind the program meets, each with the answer it must get: PCX pictures
// cut short or run wild, memory images of every wrong length in each of the program's stores,
// block images that claim more than their store or the screen, descriptors of odd shapes, and
// typed file names that reach outside the folder or are no names at all. Under the sanitizer
// build a read or write beyond a store fails the test as well.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "depth/data_set_files.h"
#include "depth/pcx_reader.h"
#include "device/device.h"
#include "palette/palette_files.h"
#include "render/stereogram_renderer.h"
#include "support/address_space_limit.h"
#include "support/error_number_of.h"
#include "support/memory_image_bytes.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

namespace fs = std::filesystem;
using testing::MemoryImageBytes;
using testing::TempFolder;
using testing::TestHost;
using Bytes = std::vector<std::uint8_t>;

class BadInputTest : public ::testing::Test {
 protected:
  // The names in the folder, sorted.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder_;
  TestHost host_;
  Device device_{host_, folder_.path()};
};

// --- PCX pictures ---------------------------------------------------------------------------

using PixelRule = std::function<int(int x, int y)>;

Bytes PcxHeader(std::uint8_t fill = 0) {
  Bytes header(kPcxHeaderBytes, fill);
  if (fill == 0) header = {10, 5, 1, 8, 0, 0, 0, 0, 0x3F, 1, 0xC7, 0};
  header.resize(kPcxHeaderBytes, fill);
  return header;
}

Bytes Then(Bytes bytes, const Bytes& more, std::size_t times = 1) {
  for (std::size_t k = 0; k < times; ++k) bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

// Rows 0..198 of value 1 in runs of 63 (the sixth run of each row is cut at its end), then row
// 199 of value 2 up to column 299 and a run of 63 of value 9 from column 300, then more bytes.
Bytes RunAcrossThePictureEnd() {
  Bytes bytes = Then(PcxHeader(), {0xFF, 1}, 6 * 199);
  bytes = Then(bytes, {0xFF, 2}, 4);
  return Then(bytes, {0xF0, 2, 0xFF, 9, 7, 7, 0xC5, 3});
}

struct PcxCase {
  const char* name;
  Bytes file;
  PixelRule expected;
};

std::vector<PcxCase> PcxCases() {
  const PixelRule black = [](int, int) { return 0; };
  const PixelRule three_of_six = [](int x, int y) { return y == 0 && x < 3 ? 6 : 0; };
  const Bytes header = PcxHeader();
  Bytes header_ones = PcxHeader(0xFF);
  Bytes header_negative = PcxHeader();
  for (std::size_t at : {4u, 6u, 8u, 10u, 66u}) header_negative[at + 1] = 0x80;  // window, line
  return {
      {"EmptyFile", {}, black},
      {"PartialHeader", Bytes(header.begin(), header.begin() + 50), black},
      {"HeaderOnly", PcxHeader(), black},
      {"TrailingRunByteWithoutValue", Then(PcxHeader(), {7, 0xC5}),
       [](int x, int y) { return x == 0 && y == 0 ? 7 : 0; }},
      {"RunAcrossThePictureEnd", RunAcrossThePictureEnd(),
       [](int x, int y) { return y < 199   ? 1
                                 : x < 300 ? 2
                                           : 9; }},
      {"FarMoreRunsThanThePictureHolds", Then(PcxHeader(), {0xFF, 4}, 20000),
       [](int, int) { return 4; }},
      {"MegabytesOfEmptyRuns", Then(Then(PcxHeader(), {0xC0, 5}, 1 << 20), {0xC1, 3}),
       [](int x, int y) { return x == 0 && y == 0 ? 3 : 0; }},
      {"HeaderFieldsZero", Then(Bytes(kPcxHeaderBytes, 0), {0xC3, 6}), three_of_six},
      {"HeaderFieldsAllOnes", Then(header_ones, {0xC3, 6}), three_of_six},
      {"HeaderFieldsNegative", Then(header_negative, {0xC3, 6}), three_of_six},
  };
}

class PcxBadInputTest : public BadInputTest, public ::testing::WithParamInterface<PcxCase> {};

TEST_P(PcxBadInputTest, DrawsWhatTheBytesSayAndNoMore) {
  const PcxCase& c = GetParam();
  folder_.Write("BAD.PCX", c.file);
  ShowPcxPicture(device_, "BAD.PCX");
  ASSERT_EQ(device_.screen().mode(), ScreenMode::Graphics320x200);
  int wrong = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (device_.screen().ReadPixel(x, y) != c.expected(x, y) && wrong++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << device_.screen().ReadPixel(x, y)
                      << ", not " << c.expected(x, y);
  EXPECT_EQ(wrong, 0);
  // The file is read, never changed.
  EXPECT_EQ(folder_.Read("BAD.PCX"), c.file);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PcxBadInputTest, ::testing::ValuesIn(PcxCases()),
                         [](const ::testing::TestParamInfo<PcxCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// --- Memory images in each store ------------------------------------------------------------

struct Store {
  const char* name;
  std::size_t bytes;
};

// The program's stores that memory images are loaded into.
constexpr Store kStores[] = {{"PaletteTable", 96},
                             {"PatternPreview", 5062},
                             {"TitleImage", 7962},
                             {"BannerImage", 16582},
                             {"DepthPlane", 64640}};

constexpr std::uint8_t kStoreFill = 0xA5;

Bytes DataBytes(std::size_t count) {
  Bytes data(count);
  for (std::size_t k = 0; k < count; ++k) data[k] = static_cast<std::uint8_t>(k * 7 + 1);
  return data;
}

struct ImageCase {
  std::string name;
  Bytes file;
  int error;                // expected error number, 0 for none
  std::size_t data_stored;  // how many leading store bytes take the file's data
};

std::vector<ImageCase> ImageCases(std::size_t size) {
  std::vector<ImageCase> cases;
  const Bytes header = MemoryImageBytes(10, {});
  for (std::size_t length = 0; length < 7; ++length)
    cases.push_back({"FileOf" + std::to_string(length) + "Bytes",
                     Bytes(header.begin(), header.begin() + static_cast<long>(length)), 54, 0});
  auto announced = [](std::size_t n) { return static_cast<std::uint16_t>(n); };
  cases.push_back({"NoData", MemoryImageBytes(0, {}), 0, 0});
  cases.push_back({"OneByteLessThanTheStore",
                   MemoryImageBytes(announced(size - 1), DataBytes(size - 1)), 0, size - 1});
  cases.push_back(
      {"AsLargeAsTheStore", MemoryImageBytes(announced(size), DataBytes(size)), 0, size});
  cases.push_back({"OneByteMoreThanTheStore",
                   MemoryImageBytes(announced(size + 1), DataBytes(size + 1)), 54, 0});
  // Every store is smaller than the largest length a header can announce.
  cases.push_back({"LargestLength", MemoryImageBytes(0xFFFF, DataBytes(0xFFFF)), 54, 0});
  // The data there is stored before the file's end is noticed.
  cases.push_back({"LengthBeyondTheFile",
                   MemoryImageBytes(announced(size / 2), DataBytes(size / 4)), 54, size / 4});
  Bytes trailing = MemoryImageBytes(announced(size / 2), DataBytes(size / 2 + 3));
  cases.push_back({"TrailingBytes", trailing, 0, size / 2});
  cases.push_back({"NotIdentified", MemoryImageBytes(announced(size / 3), DataBytes(size / 3), 0),
                   0, size / 3});
  return cases;
}

TEST_F(BadInputTest, MemoryImagesOfEveryWrongLengthInEveryStore) {
  for (const Store& store : kStores) {
    for (const ImageCase& c : ImageCases(store.bytes)) {
      SCOPED_TRACE(std::string(store.name) + " " + c.name);
      folder_.Write("IMAGE.DAT", c.file);
      // Exactly the store's size, so that a write past it is caught by the sanitizer.
      std::vector<std::byte> bytes(store.bytes, std::byte{kStoreFill});
      EXPECT_EQ(testing::ErrorNumberOf([&] { device_.LoadMemoryImage("IMAGE.DAT", bytes, 0); }),
                c.error);
      const Bytes data = DataBytes(c.data_stored);
      std::size_t wrong = 0;
      for (std::size_t k = 0; k < store.bytes; ++k) {
        const std::uint8_t due = k < c.data_stored ? data[k] : kStoreFill;
        if (std::to_integer<std::uint8_t>(bytes[k]) != due) ++wrong;
      }
      EXPECT_EQ(wrong, 0u) << "store bytes not as due";
    }
  }
}

// --- Block images ---------------------------------------------------------------------------

std::vector<std::int16_t> BlockStore(std::size_t words, int width_field, int height) {
  std::vector<std::int16_t> store(words, 0x5555);
  if (words > 0) store[0] = static_cast<std::int16_t>(width_field);
  if (words > 1) store[1] = static_cast<std::int16_t>(height);
  return store;
}

struct BlockCase {
  const char* name;
  ScreenMode mode;
  std::size_t store_words;
  int width_field;
  int height;
  int start_word;
  int x;
  int y;
  int error;
};

const BlockCase kBlockCases[] = {
    {"WidthBeyondTheScreen", ScreenMode::Graphics640x480, 8, 0x7FFF, 1, 0, 0, 0, 5},
    {"HeightBeyondTheScreen", ScreenMode::Graphics640x480, 8, 8, 0x7FFF, 0, 0, 0, 5},
    {"WholeScreenInASmallStore", ScreenMode::Graphics640x480, 100, 640, 480, 0, 0, 0, 5},
    {"RowsBeyondTheStore", ScreenMode::Graphics640x480, 50, 8, 100, 0, 0, 0, 5},
    {"OneRowBeyondTheStore", ScreenMode::Graphics640x480, 2 + 2 * 4, 16, 3, 0, 0, 0, 5},
    {"NegativeWidth", ScreenMode::Graphics640x480, 64, -8, 2, 0, 0, 0, 5},
    {"NegativeHeight", ScreenMode::Graphics640x480, 64, 8, -1, 0, 0, 0, 5},
    {"ZeroWidth", ScreenMode::Graphics640x480, 64, 0, 2, 0, 0, 0, 5},
    {"PastTheRightEdge", ScreenMode::Graphics640x480, 64, 20, 2, 0, 630, 0, 5},
    {"PastTheBottomEdge", ScreenMode::Graphics640x480, 64, 8, 4, 0, 0, 478, 5},
    {"OffTheTopLeft", ScreenMode::Graphics640x480, 64, 8, 2, 0, -1, 0, 5},
    {"StoreShorterThanTheHeader", ScreenMode::Graphics640x480, 1, 8, 1, 0, 0, 0, 5},
    {"HeaderAtTheStoreEnd", ScreenMode::Graphics640x480, 20, 8, 1, 19, 0, 0, 5},
    {"StartBeyondTheStore", ScreenMode::Graphics640x480, 20, 8, 1, 20, 0, 0, 9},
    {"NegativeStart", ScreenMode::Graphics640x480, 20, 8, 1, -1, 0, 0, 9},
    {"WideRowsBeyondTheStore", ScreenMode::Graphics320x200, 100, 8 * 9, 30, 0, 0, 0, 5},
    {"WidthFieldNotWholePixels", ScreenMode::Graphics320x200, 100, 7, 2, 0, 0, 0, 5},
    {"WideBeyondTheScreen", ScreenMode::Graphics320x200, 4000, 8 * 321, 1, 0, 0, 0, 5},
    // Controls: blocks that just fit their store and the screen's corner are drawn.
    {"FitsTheCorner", ScreenMode::Graphics640x480, 2 + 2 * 4, 16, 2, 0, 624, 478, 0},
    {"FitsTheWideCorner", ScreenMode::Graphics320x200, 2 + 9, 8 * 9, 2, 0, 311, 198, 0},
};

TEST_F(BadInputTest, BlockImagesClaimingMoreThanTheirStoreOrTheScreenAreRefused) {
  for (const BlockCase& c : kBlockCases) {
    SCOPED_TRACE(c.name);
    device_.SetScreenMode(ScreenMode::Text80x25);
    device_.SetScreenMode(c.mode);
    const std::vector<std::int16_t> store = BlockStore(c.store_words, c.width_field, c.height);
    EXPECT_EQ(testing::ErrorNumberOf([&] {
                device_.DrawBlock(c.x, c.y, store, c.start_word, BlockAction::BlockReplace);
              }),
              c.error);
    const Frame frame = device_.screen().CurrentFrame();
    const auto drawn = std::count_if(frame.pixels.begin(), frame.pixels.end(),
                                     [](std::uint8_t colour) { return colour != 0; });
    EXPECT_EQ(drawn > 0, c.error == 0) << "pixels drawn: " << drawn;
  }
}

// --- Depth planes of wild values -----------------------------------------------------------

struct PlaneCase {
  const char* name;
  std::function<std::int16_t(int column, int row)> value;
};

// A plane file may hold any 16-bit values; both renderings must draw them within the screen.
TEST_F(BadInputTest, DepthPlanesOfAnyValuesAreDrawnWithinTheScreen) {
  const PlaneCase cases[] = {
      {"Largest", [](int, int) -> std::int16_t { return 32767; }},
      {"Smallest", [](int, int) -> std::int16_t { return -32768; }},
      {"Alternating", [](int c, int r) -> std::int16_t { return (c + r) % 2 ? 32767 : -32768; }},
      {"SingleBytePixels",
       [](int c, int) -> std::int16_t { return static_cast<std::int16_t>(c % 192); }},
      {"JustPastTheEdges",
       [](int c, int) -> std::int16_t {
         return static_cast<std::int16_t>(c < 160 ? -c - 1 : 640 - c);
       }},
  };
  for (const PlaneCase& c : cases) {
    DepthPlane plane;
    for (int row = 0; row < kPlaneRows; ++row)
      for (int column = 0; column < kPlaneColumns; ++column)
        plane.at(column, row) = c.value(column, row);
    for (const RenderMode mode : {RenderMode::FullScreen, RenderMode::Preview}) {
      SCOPED_TRACE(c.name);
      device_.SetScreenMode(ScreenMode::Text80x25);
      device_.SetScreenMode(ScreenMode::Graphics640x480);
      for (int x = 0; x < 640; ++x) device_.DrawLine(x, 0, x, 479, x % 16, LineShape::Line);
      RenderStereogram(device_, mode, plane, plane);
      const Frame frame = device_.screen().CurrentFrame();
      EXPECT_TRUE(std::all_of(frame.pixels.begin(), frame.pixels.end(),
                              [](std::uint8_t colour) { return colour < 16; }));
    }
  }
}

// --- Descriptors ----------------------------------------------------------------------------

constexpr const char* kKept = "(kept)";

struct DescriptorCase {
  const char* name;
  std::string file;
  std::vector<std::string> values;  // the five values after reading; kKept for one kept
};

std::vector<DescriptorCase> DescriptorCases() {
  const std::string k = kKept;
  const std::string long_line(10000, 'w');
  return {
      {"Empty", "", {k, k, k, k, k}},
      {"Short", "Only a description\r\nS.d1\r\n", {"Only a description", "S.d1", k, k, k}},
      {"TenThousandCharacters", long_line + "\r\nL.d1\r\n", {long_line, "L.d1", k, k, k}},
      {"UnterminatedQuote",
       "\"Open, never closed\r\nQ.d1\r\nQ.d2\r\nQ.d3\r\nQ.d4\r\n",
       {"\"Open, never closed", "Q.d1", "Q.d2", "Q.d3", "Q.d4"}},
      {"LoneCarriageReturns",
       "Desc\rC.d1\rC.d2\rC.d3\rC.d4\r",
       {"Desc", "C.d1", "C.d2", "C.d3", "C.d4"}},
      {"LoneLineFeeds", "Desc\nF.d1\nF.d2\nF.d3\nF.d4\n", {"Desc", "F.d1", "F.d2", "F.d3", "F.d4"}},
      {"NoFinalLineEnd",
       "Desc\r\nN.d1\r\nN.d2\r\nN.d3\r\nN.d4",
       {"Desc", "N.d1", "N.d2", "N.d3", "N.d4"}},
      {"EmptyLines", "\r\n\r\n\r\n", {"", "", "", k, k}},
      {"NulBytes",
       std::string("A\0B\r\nZ\0.d1\r\n", 11),
       {std::string("A\0B", 3), std::string("Z\0.d1", 5), k, k, k}},
      {"BytesAbove127",
       "\xB0\xDB caf\xE9\r\n\xFF.d1\r\n",
       {"\xB0\xDB caf\xE9", "\xFF.d1", k, k, k}},
      {"MoreThanFiveLines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n", {"1", "2", "3", "4", "5"}},
  };
}

class DescriptorBadInputTest : public BadInputTest,
                               public ::testing::WithParamInterface<DescriptorCase> {};

TEST_P(DescriptorBadInputTest, ReadsLineByLineAndKeepsWhatIsMissing) {
  const DescriptorCase& c = GetParam();
  folder_.Write("ODD.RDS", c.file);
  DataSet set;
  set.description = kKept;
  set.plane_names.fill(kKept);
  ReadDataSetDescriptor(device_, "ODD.RDS", set);
  EXPECT_EQ(set.description, c.values[0]);
  for (std::size_t k = 0; k < set.plane_names.size(); ++k)
    EXPECT_EQ(set.plane_names[k], c.values[k + 1]) << "plane name " << k + 1;
  // The chooser's look at the description gives the first line, "" for an empty file.
  EXPECT_EQ(ReadDataSetDescription(device_, "ODD.RDS"), c.values[0] == kKept ? "" : c.values[0]);
}

INSTANTIATE_TEST_SUITE_P(Descriptors, DescriptorBadInputTest,
                         ::testing::ValuesIn(DescriptorCases()),
                         [](const ::testing::TestParamInfo<DescriptorCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// A text file is read as far as it is used, never whole: a descriptor of a gigabyte (sparse
// here: its lines, then zero bytes) gives its description and plane names within a quarter of
// a gigabyte more address space, in the batch tool and in the Load chooser alike. Run in a
// child process under that limit; AddressSanitizer's shadow memory leaves no room for one.
TEST_F(BadInputTest, AGigabyteDescriptorIsReadWithinLittleMemory) {
  if (!DOTVEIL_ADDRESS_SPACE_LIMITS) GTEST_SKIP() << "no address space limit under AddressSanitizer";
  folder_.Write("HUGE.RDS", "Huge one\r\nH.d1\r\n");
  fs::resize_file(folder_ / "HUGE.RDS", std::uintmax_t{1} << 30);
  const auto read_within_limit = [&] {
    testing::LimitAddressSpaceGrowth(256 * testing::kMebibyte);
    DataSet set;
    ReadDataSetDescriptor(device_, "HUGE.RDS", set);
    return set.description == "Huge one" && set.plane_names[0] == "H.d1" &&
           ReadDataSetDescription(device_, "HUGE.RDS") == "Huge one";
  };
  EXPECT_EXIT(std::exit(read_within_limit() ? 0 : 3), ::testing::ExitedWithCode(0), "");
}

// --- File names -----------------------------------------------------------------------------

struct NameCase {
  const char* name;
  std::string typed;
};

std::vector<NameCase> BadNameCases() {
  return {
      {"ParentFolder", "../x"},
      {"ThroughASubfolderUpTwice", "a/../../x"},
      {"AbsolutePath", "/etc/x"},
      {"Drive", "C:x"},
      {"NetworkShare", "\\\\srv\\s"},
      {"Empty", ""},
      {"AllBlank", "     "},
      {"LongerThanAName", std::string(300, 'N')},
      {"Star", "a*b"},
      {"QuestionMark", "a?b"},
      {"LessThan", "a<b"},
      {"GreaterThan", "a>b"},
      {"Bar", "a|b"},
      {"Quote", "a\"b"},
      {"Colon", "a:b"},
  };
}

class BadNameTest : public BadInputTest, public ::testing::WithParamInterface<NameCase> {
 protected:
  void SetUp() override {
    device_.SetScreenMode(ScreenMode::Graphics640x480);
    folder_.Write("KEEP.PAL", MemoryImageBytes(96, Bytes(96, 1)));
  }
  void Type(const std::string& text) {
    host_.QueueText(text);
    host_.QueueKey(CharKey(key_char::kEnter));
  }
};

TEST_P(BadNameTest, TypedAtThePalettePromptIsRefusedAndNothingIsMade) {
  const std::vector<std::string> before = FolderNames();
  PaletteTable table;
  table.levels.fill(9);
  Type(GetParam().typed);
  EXPECT_EQ(testing::ErrorNumberOf([&] { SavePaletteFile(device_, table); }),
            error_number::kBadFileName);
  Type(GetParam().typed);
  EXPECT_EQ(testing::ErrorNumberOf([&] { LoadPaletteFile(device_, table); }),
            error_number::kBadFileName);
  EXPECT_EQ(table.levels[0], 9);
  EXPECT_EQ(FolderNames(), before);
}

TEST_P(BadNameTest, GivenToEveryFileOperationIsRefusedAndNothingIsMade) {
  const std::vector<std::string> before = FolderNames();
  const std::string& name = GetParam().typed;
  std::vector<std::byte> store(96, std::byte{3});
  for (FileMode mode : {FileMode::ForInput, FileMode::ForOutput, FileMode::ForBytes}) {
    EXPECT_EQ(testing::ErrorNumberOf([&] { device_.OpenFile(1, name, mode); }),
              error_number::kBadFileName);
    device_.CloseFile(1);
  }
  EXPECT_EQ(testing::ErrorNumberOf([&] { device_.SaveMemoryImage(name, store, 0, store.size()); }),
            error_number::kBadFileName);
  EXPECT_EQ(testing::ErrorNumberOf([&] { device_.LoadMemoryImage(name, store, 0); }),
            error_number::kBadFileName);
  EXPECT_EQ(testing::ErrorNumberOf([&] { ShowPcxPicture(device_, name); }),
            error_number::kBadFileName);
  EXPECT_EQ(FolderNames(), before);
}

INSTANTIATE_TEST_SUITE_P(Names, BadNameTest, ::testing::ValuesIn(BadNameCases()),
                         [](const ::testing::TestParamInfo<NameCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// Links in the folder that lead out of it are never followed: not to read, not to write and
// not to create a file at their end, and the listing does not show them.
TEST_F(BadInputTest, LinksLeadingOutOfTheFolderAreNotFollowed) {
  TempFolder outside;
  const Bytes palette = MemoryImageBytes(96, Bytes(96, 2));
  outside.Write("target.PAL", palette);
  fs::create_symlink(outside / "target.PAL", folder_ / "LINK.PAL");
  fs::create_symlink(outside / "new.PAL", folder_ / "NEW.PAL");
  fs::create_symlink(fs::path("..") / outside.path().filename() / "target.PAL",
                     folder_ / "REL.PAL");
  fs::create_symlink(outside / "new.PCX", folder_ / "NEW.PCX");
  fs::create_symlink(outside.path(), folder_ / "OUT");
  device_.SetScreenMode(ScreenMode::Graphics640x480);

  PaletteTable table;
  table.levels.fill(9);
  for (const char* name : {"LINK.PAL", "NEW.PAL", "REL.PAL", "link.pal"}) {
    SCOPED_TRACE(name);
    host_.QueueText(std::string(name) + "\r");
    EXPECT_EQ(testing::ErrorNumberOf([&] { LoadPaletteFile(device_, table); }),
              error_number::kBadFileName);
    host_.QueueText(std::string(name) + "\r");
    EXPECT_EQ(testing::ErrorNumberOf([&] { SavePaletteFile(device_, table); }),
              error_number::kBadFileName);
  }
  EXPECT_EQ(table.levels[0], 9);
  EXPECT_EQ(testing::ErrorNumberOf([&] { ShowPcxPicture(device_, "NEW.PCX"); }),
            error_number::kBadFileName);
  EXPECT_EQ(testing::ErrorNumberOf([&] { device_.OpenFile(1, "OUT", FileMode::ForInput); }),
            error_number::kBadFileName);

  EXPECT_EQ(outside.Read("target.PAL"), palette);
  EXPECT_FALSE(outside.Exists("new.PAL"));
  EXPECT_FALSE(outside.Exists("new.PCX"));
  device_.RunShellCommand("dir *.PCX>temp.tmp");
  const Bytes listing = folder_.Read("temp.tmp");
  EXPECT_EQ(std::string(listing.begin(), listing.end()).find("NEW"), std::string::npos);
}

// A name is checked and its file opened in one go: while another process keeps swapping the
// name between a palette file of the folder and a link to one outside it, every load gets the
// folder's palette or is refused as a link (64), never the outside one.
TEST_F(BadInputTest, ANameSwappedForALinkWhileItIsOpenedIsNotFollowedOut) {
  TempFolder outside;
  const Bytes inside_palette = MemoryImageBytes(96, Bytes(96, 1));
  outside.Write("OUT.PAL", MemoryImageBytes(96, Bytes(96, 2)));
  folder_.Write("SWAP.PAL", inside_palette);
  folder_.Write("FILE.PAL", inside_palette);
  fs::create_symlink(outside / "OUT.PAL", folder_ / "LINK.PAL");
  constexpr int kTries = 20000;
  const pid_t swapper = fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    // Renames replace the name whole, so it always stands for one or the other.
    for (;;) {
      link((folder_ / "FILE.PAL").c_str(), (folder_ / "NEXT.PAL").c_str());
      rename((folder_ / "NEXT.PAL").c_str(), (folder_ / "SWAP.PAL").c_str());
      symlink((outside / "OUT.PAL").c_str(), (folder_ / "NEXT.PAL").c_str());
      rename((folder_ / "NEXT.PAL").c_str(), (folder_ / "SWAP.PAL").c_str());
    }
  }
  int inside = 0;
  int refused = 0;
  int outside_read = 0;
  for (int k = 0; k < kTries; ++k) {
    std::vector<std::byte> store(96);
    const int error = testing::ErrorNumberOf([&] { device_.LoadMemoryImage("SWAP.PAL", store, 0); });
    if (error == error_number::kBadFileName) {
      ++refused;
    } else if (error == 0) {
      (std::to_integer<int>(store[0]) == 2 ? outside_read : inside) += 1;
    }
  }
  kill(swapper, SIGKILL);
  waitpid(swapper, nullptr, 0);
  EXPECT_EQ(outside_read, 0) << inside << " inside, " << refused << " refused";
  EXPECT_GT(inside, 0);
}

// A named pipe in the folder is no file to read: opening it for reading would wait for a
// writer forever, so it is refused at once, whichever way the program reads.
TEST_F(BadInputTest, ANamedPipeIsRefusedWithoutWaiting) {
  for (const char* name : {"PIPE.PAL", "PIPE.PCX", "PIPE.RDS"})
    ASSERT_EQ(mkfifo((folder_ / name).c_str(), 0600), 0);
  std::vector<std::byte> store(96);
  EXPECT_EQ(testing::ErrorNumberOf([&] { device_.LoadMemoryImage("PIPE.PAL", store, 0); }),
            error_number::kAccessDenied);
  EXPECT_EQ(testing::ErrorNumberOf([&] { ShowPcxPicture(device_, "PIPE.PCX"); }),
            error_number::kAccessDenied);
  DataSet set;
  EXPECT_EQ(testing::ErrorNumberOf([&] { ReadDataSetDescriptor(device_, "PIPE.RDS", set); }),
            error_number::kAccessDenied);
  device_.SetScreenMode(ScreenMode::Graphics640x480);
  PaletteTable table;
  host_.QueueText("pipe.pal\r");
  EXPECT_EQ(testing::ErrorNumberOf([&] { LoadPaletteFile(device_, table); }),
            error_number::kAccessDenied);
  // Nor is it offered by the listing.
  device_.RunShellCommand("dir *.PCX>temp.tmp");
  const Bytes listing = folder_.Read("temp.tmp");
  EXPECT_EQ(std::string(listing.begin(), listing.end()).find("PIPE"), std::string::npos);
}

}  // namespace
}  // namespace dotveil
