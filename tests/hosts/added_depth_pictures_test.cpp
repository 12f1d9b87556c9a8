// PNG and JPEG depth pictures added to the web page's folder: each saved as NAME.PCX, whose
// import gives the depth planes that dotveil-render's classic drawing takes from the picture
// itself; a picture that cannot be read is refused with the reader's reason and leaves nothing.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hosts/web/user_files.h"
#include "inputs/depth_input.h"
#include "pictures/png_fixture.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

using testing::TempFolder;

// Every test reads its pictures through a temporary folder of its own, so that what is left
// there can be seen.
class AddedDepthPictureTest : public ::testing::Test {
 protected:
  // The value is copied into a string before setenv runs, because setenv may invalidate the
  // pointer that getenv returned. If TMPDIR was not set, old_tmpdir_ stays empty, which TearDown
  // can tell apart from a variable set to empty text.
  void SetUp() override {
    if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
    // The last argument, 1, overwrites a value already there; with 0 a TMPDIR from the environment
    // would stay in force and the checks on scratch_ would watch the wrong folder.
    setenv("TMPDIR", scratch_.path().c_str(), 1);
  }
  // Runs before the fixture's members are destroyed, so the environment no longer names scratch_
  // once that folder object goes.
  void TearDown() override {
    if (old_tmpdir_)
      setenv("TMPDIR", old_tmpdir_->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

  // Reads from own_, so a picture must have been written there first; folder_ receives files only
  // through AddUserFile or a test's own Write.
  std::vector<std::uint8_t> Bytes(const std::string& name) const { return own_.Read(name); }

  TempFolder own_;      // the user's disk
  TempFolder folder_;   // the page's folder
  TempFolder scratch_;  // the temporary folder
  std::optional<std::string> old_tmpdir_;
};

struct PictureCase {
  const char* name;
  // The part before the extension keeps its case and the extension becomes PCX in capitals:
  // Ramp.PNG gives Ramp.PCX.
  const char* saved_name;
  // Writes the picture under its name.
  std::function<void(const TempFolder&, const std::string&)> write;
};

// The dome must stay the first entry: other tests take front() and write it as dome.png.
std::vector<PictureCase> PictureCases() {
  using testing::DomeDepth;
  using testing::PngLayout;
  using testing::WritePng;
  return {
      {"dome.png", "dome.PCX",
       [](const TempFolder& folder, const std::string& name) {
         // A factor of 17 spreads levels 0 to 15 over the whole 8-bit range, as 15 * 17 = 255.
         WritePng(folder / name,
                  PngLayout{.sample = [](int x, int y, int) { return DomeDepth(x, y) * 17; }});
       }},
      // Twice the size in each direction, 16 bits: scaled and levelled by the largest grey.
      {"Ramp.PNG", "Ramp.PCX",
       [](const TempFolder& folder, const std::string& name) {
         WritePng(folder / name, PngLayout{.width_px = 640,
                                           .height_px = 400,
                                           .bit_depth = 16,
                                           .sample = [](int x, int y, int) {
                                             // Each row runs through the full 16-bit range and
                                             // starts 40 higher than the one above. At x = 639, y
                                             // = 1 the sum is 65535 + 40 = 65575, which wraps to
                                             // 39.
                                             return (x * 65535 / 639 + y * 40) % 65536;
                                           }});
       }},
      {"colour.png", "colour.PCX",
       [](const TempFolder& folder, const std::string& name) {
         WritePng(folder / name, PngLayout{.width_px = 97,
                                           .height_px = 61,
                                           .colour_type = PNG_COLOR_TYPE_RGB,
                                           .sample = [](int x, int y, int c) {
                                             // The factor c + 1 makes the channels differ: at x =
                                             // 1, y = 0 they are 7, 14 and 21, so the result
                                             // depends on how the three are combined.
                                             return (x * (c + 1) * 7 + y * 3) % 256;
                                           }});
       }},
      // Indices above 15 taken as 15.
      {"indexed.png", "indexed.PCX",
       [](const TempFolder& folder, const std::string& name) {
         // Each index lasts seven columns and moves on by one per row. At x = 70, y = 10 it is 20,
         // valid among the 32 entries yet above 15.
         WritePng(folder / name,
                  PngLayout{.colour_type = PNG_COLOR_TYPE_PALETTE,
                            .palette_entries = 32,
                            .sample = [](int x, int y, int) { return (x / 7 + y) % 32; }});
       }},
      {"face.jpg", "face.PCX",
       [](const TempFolder& folder, const std::string& name) {
         testing::WriteGreyJpeg(folder / name, 320, 240,
                                [](int x, int y) { return testing::DomeDepth(x, y) * 17; });
       }},
      {"wide.JPEG", "wide.PCX",
       [](const TempFolder& folder, const std::string& name) {
         testing::WriteGreyJpeg(folder / name, 800, 120,
                                [](int x, int y) { return (x + y) % 256; });
       }},
  };
}

// Compares two routes to the planes: the picture added and then imported from its PCX, and the
// same picture loaded directly. The cases share the folders, so their file names must differ.
TEST_F(AddedDepthPictureTest, APictureIsSavedAsThePcxOfTheLevelsDotveilRenderReads) {
  for (const PictureCase& picture : PictureCases()) {
    SCOPED_TRACE(picture.name);
    picture.write(own_, picture.name);
    EXPECT_EQ(SavedNameOf(picture.name), picture.saved_name);
    // An empty string means the picture was added; otherwise the text is the refusal. The test
    // stops here on a refusal, since the loads below need the saved file.
    ASSERT_EQ(AddUserFile(folder_.path(), picture.name, Bytes(picture.name)), "");
    EXPECT_FALSE(folder_.Exists(picture.name));
    ASSERT_TRUE(folder_.Exists(picture.saved_name));
    const DepthPlanes imported = LoadDepthInput(folder_ / picture.saved_name);
    // The expected planes come from the same file and not from the sample formula, so the losses
    // of JPEG coding affect both sides alike.
    const DepthPlanes drawn = LoadDepthInput(own_ / picture.name);
    // This form of std::equal takes its length from the first range, so it relies on both planes
    // having the same number of words.
    EXPECT_TRUE(std::equal(imported.plane1.words().begin(), imported.plane1.words().end(),
                           drawn.plane1.words().begin()));
    EXPECT_TRUE(std::equal(imported.plane2.words().begin(), imported.plane2.words().end(),
                           drawn.plane2.words().begin()));
    // The pictures hold many levels, so that equal planes say something.
    const std::set<std::int16_t> levels(drawn.plane1.words().begin(), drawn.plane1.words().end());
    EXPECT_GT(levels.size(), 8u);
  }
  // Checked once after the loop, so a temporary left by any of the pictures shows.
  EXPECT_TRUE(testing::FolderListing(scratch_.path()).empty());
}

TEST_F(AddedDepthPictureTest, APictureReplacesThePcxOfItsName) {
  // The old content is plain text, not a PCX, so the import below depends on the new picture
  // having taken its place.
  folder_.Write("dome.PCX", "an older picture");
  PictureCases().front().write(own_, "dome.png");
  ASSERT_EQ(AddUserFile(folder_.path(), "dome.png", Bytes("dome.png")), "");
  const DepthPlanes imported = LoadDepthInput(folder_ / "dome.PCX");
  EXPECT_EQ(imported.plane1.at(160, 99), LoadDepthInput(own_ / "dome.png").plane1.at(160, 99));
  // The whole listing is compared, so neither dome.png nor a second copy under another name may
  // remain.
  EXPECT_EQ(testing::FolderListing(folder_.path()), std::vector<std::string>{"dome.PCX"});
}

struct BadPictureCase {
  const char* name;
  // The first bytes of the dome picture, or these bytes when none.
  std::size_t dome_bytes;
  // Measured with strlen, so it ends at the first zero byte; an empty literal stands for an empty
  // file when dome_bytes is 0.
  const char* bytes;
  const char* refusal;
};

// WithParamInterface is added to the fixture because TestWithParam would bring in a second
// ::testing::Test base.
class BadDepthPictureTest : public AddedDepthPictureTest,
                            public ::testing::WithParamInterface<BadPictureCase> {};

TEST_P(BadDepthPictureTest, IsRefusedWithTheReasonAndLeavesNothing) {
  const BadPictureCase& bad = GetParam();
  std::vector<std::uint8_t> bytes(bad.bytes, bad.bytes + std::strlen(bad.bytes));
  if (bad.dome_bytes > 0) {
    PictureCases().front().write(own_, "dome.png");
    bytes = Bytes("dome.png");
    // Cuts the PNG off after its first dome_bytes bytes. The count must stay below the picture's
    // full size, or resize would pad it with zeros instead.
    bytes.resize(bad.dome_bytes);
  }
  const std::string refusal = AddUserFile(folder_.path(), bad.name, bytes);
  // Only the start is compared, so that any detail after it may vary. A shorter refusal, even the
  // empty one of a successful add, is compared whole and fails without substr throwing.
  EXPECT_EQ(refusal.substr(0, std::strlen(bad.refusal)), bad.refusal) << refusal;
  EXPECT_TRUE(testing::FolderListing(folder_.path()).empty());
  EXPECT_TRUE(testing::FolderListing(scratch_.path()).empty());
}

// The last case gives the first 300 bytes of the PNG dome a JPEG name, and checks only the general
// opening of the refusal, not the reason.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BadDepthPictureTest,
    ::testing::Values(
        BadPictureCase{"bad.png", 0, "not a picture", "bad.png was not added: not a PNG file"},
        BadPictureCase{"empty.png", 0, "", "empty.png was not added: the file is empty"},
        BadPictureCase{"cut.png", 200, "", "cut.png was not added: cannot read the PNG"},
        BadPictureCase{"bad.jpg", 0, "not a picture",
                       "bad.jpg was not added: cannot read the JPEG"},
        BadPictureCase{"dome.jpeg", 300, "", "dome.jpeg was not added: "}));

}  // namespace
}  // namespace dotveil
