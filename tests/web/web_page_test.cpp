// Dotveil's web page in headless Chromium, against dotveil-headless on the same keys: the title,
// the menu, the PCX chooser, the import of a sample and its description prompt, the menu with
// the new data set and the about screen, each compared pixel for pixel after scaling back; a
// drawing of the data set judged by the cells of its pattern, with its bell; Print Screen; a
// reload that keeps the saved data set; F10. Around the screen: the heading, the keys, Save, and
// PNG and JPEG depth pictures added as the PCX pictures that the program imports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/web/user_files.h"
#include "page_run.h"
#include "pictures/png_fixture.h"
#include "window/child_process.h"
#include "window/stereogram_shape.h"
#include "window/window_session.h"

namespace dotveil::testing {
namespace {

// From the title through the import of SPHERE.PCX to the menu with the new data set.
constexpr std::string_view kImportSphere =
    "snap title.png\n"
    "key Enter\n"
    "snap menu.png\n"
    "key Enter\n"
    "snap chooser_pcx.png\n"
    // Four entries: the fourth Down stays on the last one, SPHERE.PCX.
    "key Down\nkey Down\nkey Down\nkey Down\n"
    "snap chooser_sphere.png\n"
    "key Enter\n"
    "snap description.png\n"
    "type Spherx\n"
    "key Backspace\n"
    "type e test\n"
    "snap description_typed.png\n"
    "key Enter\n"
    "snap menu_sphere.png\n";

FolderContents WithSamples() {
  FolderContents contents;
  contents.samples = true;
  return contents;
}

int CountLines(const std::string& text, const std::string& line) {
  int count = 0;
  std::size_t at = 0;
  const std::string wanted = line + "\n";
  while ((at = text.find(wanted, at)) != std::string::npos) {
    if (at == 0 || text[at - 1] == '\n') ++count;
    at += wanted.size();
  }
  return count;
}

// Both runs of one script: the page's and the headless reference.
struct BothRuns {
  explicit BothRuns(const std::string& script)
      : reference(HeadlessScriptOf(script), WithSamples()), page(script) {}
  HeadlessRun reference;
  PageRun page;
};

::testing::AssertionResult RanToTheEnd(const BothRuns& runs) {
  if (runs.reference.exit_code() != 0)
    return ::testing::AssertionFailure()
           << "headless run: " << runs.reference.out() << runs.reference.err();
  if (runs.page.exit_code() != 0)
    return ::testing::AssertionFailure() << "page session: " << runs.page.out() << runs.page.err();
  return ::testing::AssertionSuccess();
}

void ExpectSameScreens(const BothRuns& runs, const std::vector<std::string>& snaps) {
  for (const std::string& snap : snaps) {
    SCOPED_TRACE(snap);
    const StoredPng expected = runs.reference.Snap(snap);
    const RgbPicture shown = runs.page.Snap(snap);
    if (expected.pixels.empty() || shown.rgb.empty()) continue;
    const Comparison comparison = CompareWithScreen(shown, expected);
    EXPECT_TRUE(comparison.same) << comparison.wrong_pixels
                                 << " pixels differ, the first: " << comparison.first_difference;
  }
}

// The page shows a stereogram of the reference's SPHERE drawn in this rendering over some
// pattern, in the headless stereogram's palette (the pattern is seeded from the clock).
void ExpectStereogram(const BothRuns& runs, const std::string& snap, RenderMode rendering) {
  SCOPED_TRACE(snap);
  const StoredPng expected = runs.reference.Snap(snap);
  const RgbPicture shown = runs.page.Snap(snap);
  ASSERT_FALSE(expected.pixels.empty());
  ASSERT_FALSE(shown.rgb.empty());
  const std::vector<std::int32_t> drawn_from =
      DrawnFrom(runs.reference.folder().path(), "SPHERE", rendering);
  ASSERT_TRUE(IsStereogramOver(expected.pixels, drawn_from)) << "the headless stereogram";
  const std::optional<ScreenColours> colours =
      ScreenColoursFromWindow(shown, expected.width_px, expected.height_px, expected.palette);
  ASSERT_TRUE(colours) << "the page shows colours that the stereogram's palette does not hold";
  EXPECT_TRUE(IsStereogramOver(*colours, drawn_from));
}

using WebPageScreens = WebPageTest;

TEST_F(WebPageScreens, TitleMenuChooserImportAndAboutAsHeadless) {
  const BothRuns runs(std::string(kImportSphere) +
                      // About is the fifth item; its screen, then back to the menu.
                      "key Down\nkey Down\nkey Down\nkey Down\n"
                      "key Enter\n"
                      "snap about.png\n"
                      "key Enter\n"
                      "snap menu_after_about.png\n");
  ASSERT_TRUE(RanToTheEnd(runs));
  ExpectSameScreens(
      runs, {"title.png", "menu.png", "chooser_pcx.png", "chooser_sphere.png", "description.png",
             "description_typed.png", "menu_sphere.png", "about.png", "menu_after_about.png"});
  EXPECT_EQ(runs.page.bells(), CountLines(runs.reference.out(), "beep"));
}

TEST_F(WebPageScreens, DrawingsAreStereogramsOfTheDataSetWithTheirBells) {
  const BothRuns runs(std::string(kImportSphere) +
                      "key Down\nkey Down\nkey Down\n"
                      "key Enter\nkey 2\n"
                      "snap stereogram_preview.png\n"
                      "measure preview_key_to_picture\n"
                      "key Esc\n"
                      // The menu starts again on its first item.
                      "key Down\nkey Down\nkey Down\n"
                      "key Enter\nkey 1\n"
                      "snap stereogram_full.png\n"
                      "key 3\n"
                      "snap stereogram_grey.png\n"
                      "key E\n");
  ASSERT_TRUE(RanToTheEnd(runs));
  ExpectStereogram(runs, "stereogram_preview.png", RenderMode::Preview);
  ExpectStereogram(runs, "stereogram_full.png", RenderMode::FullScreen);
  ExpectStereogram(runs, "stereogram_grey.png", RenderMode::FullScreen);
  // Each drawing ends with the bell.
  EXPECT_EQ(CountLines(runs.reference.out(), "beep"), 2);
  EXPECT_EQ(runs.page.bells(), 2);
  EXPECT_TRUE(runs.page.Measure("preview_key_to_picture")) << runs.page.out();
}

TEST_F(WebPageScreens, AReloadKeepsTheSavedDataSet) {
  // After the reload the page starts again at the title; headless the program simply goes on,
  // so the key that leaves the title is the page's only.
  const BothRuns runs(std::string(kImportSphere) +
                      "reload\n"
                      "press Enter\n"
                      "settle\n"
                      "key Down\nkey Enter\n"
                      "snap chooser_rds.png\n"
                      "key Enter\n"
                      "snap display_prompt.png\n"
                      "type y\n"
                      "key Enter\n"
                      // The 320 x 200 screen, shown 4:3 with tall pixels.
                      "snap depth_picture.png\n"
                      "key Enter\n"
                      "snap menu_loaded.png\n"
                      "fetch SPHERE.RDS SPHERE.RDS\n"
                      "fetch SPHERE.d1 SPHERE.d1\n");
  ASSERT_TRUE(RanToTheEnd(runs));
  EXPECT_TRUE(runs.page.Measure("reload_to_title_ms")) << runs.page.out();
  ExpectSameScreens(runs, {"menu_sphere.png", "chooser_rds.png", "display_prompt.png",
                           "depth_picture.png", "menu_loaded.png"});
  for (const char* name : {"SPHERE.RDS", "SPHERE.d1"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(runs.page.folder().Read(name), runs.reference.folder().Read(name));
  }
}

TEST_F(WebPageScreens, PrintScreenSavesTheScreenAndF10Ends) {
  const BothRuns runs(
      "key Enter\n"
      "snap menu.png\n"
      "press PrintScreen\n"
      "fetch DOTV0001.PNG DOTV0001.PNG\n"
      "press PrintScreen\n"
      "fetch DOTV0002.PNG DOTV0002.PNG\n"
      "key F10\n");
  ASSERT_TRUE(RanToTheEnd(runs));
  const StoredPng menu = runs.reference.Snap("menu.png");
  for (const char* name : {"DOTV0001.PNG", "DOTV0002.PNG"}) {
    SCOPED_TRACE(name);
    const std::optional<RgbPicture> saved = ReadRgbPng(runs.page.folder() / name);
    ASSERT_TRUE(saved);
    // The picture at the screen's own size: its window is the screen itself.
    EXPECT_EQ(saved->width_px, menu.width_px);
    EXPECT_EQ(saved->height_px, menu.height_px);
    const Comparison comparison = CompareWithScreen(*saved, menu);
    EXPECT_TRUE(comparison.same) << comparison.first_difference;
  }
  // Print Screen is the page's: no key reached the program and no bell rang.
  EXPECT_EQ(runs.page.bells(), 0);
  EXPECT_NE(runs.page.out().find("end: ended"), std::string::npos) << runs.page.out();
}

TEST_F(WebPageScreens, FilesAddedWithThePickerAreListedAndOthersRefused) {
  // A depth picture of the user's own (a sample under another name) and a file the program
  // has no use for.
  const TempFolder own;
  std::filesystem::copy_file(ProgramDataDir() / "samples" / "RING.PCX", own / "MINE.PCX");
  own.Write("notes.txt", "not a picture");
  const std::string script =
      "key Enter\n"
      "add " +
      (own / "MINE.PCX").string() +
      "\n"
      "status\n"
      "add " +
      (own / "notes.txt").string() +
      "\n"
      "status\n"
      "key Enter\n"
      "snap chooser_pcx.png\n"
      // MINE.PCX is the second of five.
      "key Down\nkey Enter\n"
      "snap description.png\n";
  FolderContents with_own_picture = WithSamples();
  with_own_picture.files.push_back(own / "MINE.PCX");
  const HeadlessRun reference(HeadlessScriptOf(script), with_own_picture);
  const PageRun page(script);
  ASSERT_EQ(reference.exit_code(), 0) << reference.out() << reference.err();
  ASSERT_EQ(page.exit_code(), 0) << page.out() << page.err();
  EXPECT_NE(page.out().find("status added MINE.PCX\n"), std::string::npos) << page.out();
  EXPECT_NE(page.out().find("status notes.txt was not added"), std::string::npos) << page.out();
  for (const char* snap : {"chooser_pcx.png", "description.png"}) {
    SCOPED_TRACE(snap);
    const Comparison comparison = CompareWithScreen(page.Snap(snap), reference.Snap(snap));
    EXPECT_TRUE(comparison.same) << comparison.first_difference;
  }
}

// The line the page session printed for this command and argument ("text h1 ..."), without
// them; nullopt when there is none.
std::optional<std::string> LineAfter(const std::string& out, const std::string& start) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(start + " ")) return line.substr(start.size() + 1);
  return std::nullopt;
}

TEST_F(WebPageScreens, TheHeadingAndKeysStandAroundTheScreenAndSaveDownloadsIt) {
  const BothRuns runs(
      "text h1\n"
      "text #keys\n"
      "snap title.png\n"
      "save title_saved.png\n"
      "key Enter\n"
      "snap menu.png\n"
      "save menu_saved.png\n"
      // The page still answers keys after Save: the about screen.
      "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n"
      "snap about.png\n"
      "save about_saved.png\n");
  ASSERT_TRUE(RanToTheEnd(runs));
  EXPECT_EQ(LineAfter(runs.page.out(), "text h1"), "Dotveil");
  const std::string keys = LineAfter(runs.page.out(), "text #keys").value_or("");
  for (const char* key : {"Enter", "E, Esc", "1 2 3", "R", "S, L", "F10", "Print Screen"})
    EXPECT_NE(keys.find(key), std::string::npos) << key << " in " << keys;
  // The surroundings change nothing of the screen.
  ExpectSameScreens(runs, {"title.png", "menu.png", "about.png"});
  for (const char* snap : {"title", "menu", "about"}) {
    SCOPED_TRACE(snap);
    const std::string saved = std::string(snap) + "_saved.png";
    EXPECT_EQ(LineAfter(runs.page.out(), "save " + saved), "dotveil-screen.png");
    const StoredPng screen = runs.reference.Snap(std::string(snap) + ".png");
    std::string error;
    const std::optional<StoredPng> picture = ReadStoredPng(runs.page.folder() / saved, error);
    ASSERT_TRUE(picture) << error << runs.page.out() << runs.page.err();
    // The screen at its own size, colour number for colour number, in its palette: as the
    // headless driver writes its snap.
    EXPECT_EQ(picture->width_px, screen.width_px);
    EXPECT_EQ(picture->height_px, screen.height_px);
    EXPECT_EQ(picture->colour_type, screen.colour_type);
    EXPECT_TRUE(picture->pixels == screen.pixels);
    EXPECT_TRUE(picture->palette == screen.palette);
  }
  EXPECT_EQ(runs.page.bells(), CountLines(runs.reference.out(), "beep"));
}

// dotveil-render's classic drawing of a depth input at a fixed clock, as PNG bytes.
std::vector<std::uint8_t> RenderedAtNoon(const std::filesystem::path& input, const TempFolder& out,
                                         const std::string& name) {
  const char* bin = std::getenv("DOTVEIL_BIN_DIR");
  const ToolResult result =
      RunTool({(std::filesystem::path(bin ? bin : ".") / "dotveil-render").string(), input.string(),
               "--clock", "12:00:00.00", "-o", (out / name).string()});
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  return out.Exists(name) ? out.Read(name) : std::vector<std::uint8_t>{};
}

TEST_F(WebPageScreens, PngAndJpegPicturesAreImportedAsDotveilRenderReadsThemAndBadOnesRefused) {
  const TempFolder own;
  // A 16-bit PNG of twice the screen's size and a JPEG of another shape: both scaled and
  // levelled on the way.
  WritePng(own / "MAP.png",
           PngLayout{
               .width_px = 640, .height_px = 400, .bit_depth = 16, .sample = [](int x, int y, int) {
                 return DomeDepth(x / 2, y / 2) * 4369 + x;
               }});
  WriteGreyJpeg(own / "FACE.jpg", 400, 160, [](int x, int y) { return (x / 3 + y) % 256; });
  own.Write("bad.png", "not a picture at all");
  const std::string script =
      "key Enter\n"
      "add " +
      (own / "bad.png").string() +
      "\n"
      "status\n"
      "add " +
      (own / "MAP.png").string() +
      "\n"
      "status\n"
      "add " +
      (own / "FACE.jpg").string() +
      "\n"
      "status\n"
      "key Enter\n"
      "snap chooser_pcx.png\n"
      // FACE.PCX is the first of six.
      "key Enter\n"
      "type Face\n"
      "key Enter\n"
      "snap menu_face.png\n"
      "key Enter\n"
      // MAP.PCX is the third.
      "key Down\nkey Down\n"
      "snap chooser_map.png\n"
      "key Enter\n"
      "type Map\n"
      "key Enter\n"
      "snap menu_map.png\n"
      "fetch FACE.RDS FACE.RDS\nfetch FACE.d1 FACE.d1\nfetch FACE.d2 FACE.d2\n"
      "fetch MAP.RDS MAP.RDS\nfetch MAP.d1 MAP.d1\nfetch MAP.d2 MAP.d2\n";
  // The reference's folder holds the PCX pictures as the same rules make them natively.
  const TempFolder made;
  for (const char* name : {"MAP.png", "FACE.jpg"})
    ASSERT_EQ(AddUserFile(made.path(), name, own.Read(name)), "") << name;
  FolderContents contents = WithSamples();
  contents.files = {made / "MAP.PCX", made / "FACE.PCX"};
  const HeadlessRun reference(HeadlessScriptOf(script), contents);
  const PageRun page(script);
  ASSERT_EQ(reference.exit_code(), 0) << reference.out() << reference.err();
  ASSERT_EQ(page.exit_code(), 0) << page.out() << page.err();
  EXPECT_NE(page.out().find("status bad.png was not added: not a PNG file\n"), std::string::npos)
      << page.out();
  EXPECT_NE(page.out().find("status added MAP.png as MAP.PCX\n"), std::string::npos) << page.out();
  EXPECT_NE(page.out().find("status added FACE.jpg as FACE.PCX\n"), std::string::npos)
      << page.out();
  // Listed as PCX files (and bad.png as nothing), and the page answered every key after it.
  for (const char* snap : {"chooser_pcx.png", "menu_face.png", "chooser_map.png", "menu_map.png"}) {
    SCOPED_TRACE(snap);
    const Comparison comparison = CompareWithScreen(page.Snap(snap), reference.Snap(snap));
    EXPECT_TRUE(comparison.same) << comparison.first_difference;
  }
  // The imported data sets are the depth that dotveil-render reads from the pictures themselves:
  // the same drawing, byte for byte.
  const TempFolder drawn;
  for (const auto& [picture, data_set] :
       {std::pair{"MAP.png", "MAP"}, std::pair{"FACE.jpg", "FACE"}}) {
    SCOPED_TRACE(picture);
    for (const char* extension : {".d1", ".d2"})
      EXPECT_EQ(page.folder().Read(std::string(data_set) + extension),
                reference.folder().Read(std::string(data_set) + extension));
    const std::vector<std::uint8_t> from_picture =
        RenderedAtNoon(own / picture, drawn, std::string(data_set) + "_picture.png");
    const std::vector<std::uint8_t> from_page =
        RenderedAtNoon(page.folder() / (std::string(data_set) + ".RDS"), drawn,
                       std::string(data_set) + "_page.png");
    ASSERT_FALSE(from_picture.empty());
    EXPECT_EQ(from_page, from_picture);
  }
}

}  // namespace
}  // namespace dotveil::testing
