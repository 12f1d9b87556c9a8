// dotveil-render's command line: bad arguments and their messages, several inputs into a folder
// with progress lines, a failing input among good ones, PNG depth maps of several sizes and bit
// depths drawn and checked, palette files refused before drawing, and --check.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "batch/batch_fixture.h"
#include "pictures/png_fixture.h"
#include "classic/depth_check.h"
#include "hosts/common/program_version.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

namespace fs = std::filesystem;

// Given to the runs whose pictures are compared, so that the result does not hang on the time of
// day. The map test repeats this time as a number, and the two must change together.
constexpr const char* kClock = "09:30:00.00";

// One command line that must be refused. The test adds the program's name before the message and
// the hint about --help after it, so a case holds only the words in between.
struct UsageCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // and underscores only.
  const char* name;
  std::vector<std::string> arguments;  // "@" stands for the test's folder
  // Here "@" stands for the folder wherever it occurs, while in an argument it counts only as the
  // first character.
  std::string message;
};

class BadArgumentsTest : public ::testing::TestWithParam<UsageCase> {};

// The two input files hold a single "x" and are no pictures at all. The refusal must therefore
// come from the command line alone, with status 2, where a file that cannot be used gives status 1
// in the tests further down.
TEST_P(BadArgumentsTest, RefusedWithTheReasonAndNothingWritten) {
  TempFolder folder;
  folder.Write("MAP.png", "x");
  folder.Write("A.PCX", "x");
  std::vector<std::string> arguments;
  for (std::string argument : GetParam().arguments) {
    // "@MAP.png" becomes the full path of MAP.png in the folder. A slash at the end survives the
    // joining, so "@new/" still names a folder to the program.
    if (argument.starts_with('@')) argument = (folder / argument.substr(1)).string();
    arguments.push_back(argument);
  }
  // Taken after the two stub files are written, so the comparison at the end shows exactly what
  // the command itself added or removed.
  const std::vector<std::string> before = FolderListing(folder.path());
  const CliResult result = RunCli(arguments);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  std::string message = GetParam().message;
  // The folder's path is put in with a slash after it, so "@sub/MAP.RDS" in a message reads just
  // like the argument built from "@sub/MAP.RDS" above.
  for (std::size_t at = message.find('@'); at != std::string::npos; at = message.find('@'))
    message.replace(at, 1, folder.path().string() + "/");
  // The whole error text is compared, so a second complaint or a progress line would fail the case
  // too.
  EXPECT_EQ(result.err, "dotveil-render: " + message + " (see --help)\n");
  EXPECT_EQ(FolderListing(folder.path()), before);
}

// Messages are matched word for word, so rewording one in the program means changing it here. Some
// cases pin limits: 8000x1000 is 8,000,000 pixels and passes alone, but oversampled 5 times it is
// at least 40,000,000, above 33,554,432. A print of 200x150cm at 300 dpi is 200 / 2.54 x 300 =
// 23622 by 150 / 2.54 x 300 = 17717 pixels, rounded. A bad number of jobs is reported for -j even
// when it was given as --jobs, but a missing one is reported under the name that was typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArgumentsTest,
    ::testing::Values(
        UsageCase{"no_input", {}, "no depth input given"},
        UsageCase{"no_output", {"@MAP.png"}, "no output given: -o OUT.png, or -o DIR/ for several"},
        UsageCase{
            "unknown_option", {"@MAP.png", "-o", "@o.png", "--sized", "3"}, "unknown option --sized"},
        UsageCase{
            "missing_value", {"@MAP.png", "-o"}, "-o needs a value: an output file or folder"},
        UsageCase{"missing_jobs",
                  {"@MAP.png", "-o", "@o.png", "--jobs"},
                  "--jobs needs a value: a whole number from 1 to 1024"},
        UsageCase{"empty_value",
                  {"@MAP.png", "-o", "@o.png", "--pattern="},
                  "--pattern needs a value: dots, circles or squares"},
        UsageCase{"bad_pattern",
                  {"@MAP.png", "-o", "@o.png", "--pattern", "stripes"},
                  "unknown pattern \"stripes\": give dots, circles or squares"},
        UsageCase{"bad_mode",
                  {"@MAP.png", "-o", "@o.png", "--mode", "half"},
                  "unknown mode \"half\": give full or preview"},
        UsageCase{"bad_scheme",
                  {"@MAP.png", "-o", "@o.png", "--palette", "4"},
                  "unknown palette scheme 4: give 1, 2, 3 or a palette file"},
        UsageCase{"hour_out_of_range",
                  {"@MAP.png", "-o", "@o.png", "--clock", "24:00:00.00"},
                  "\"24:00:00.00\" is not a time HH:MM:SS.hh for --clock"},
        UsageCase{"clock_without_hundredths",
                  {"@MAP.png", "-o", "@o.png", "--clock", "12:00:00"},
                  "\"12:00:00\" is not a time HH:MM:SS.hh for --clock"},
        UsageCase{"clock_with_step",
                  {"@MAP.png", "-o", "@o.png", "--clock", "12:00:00.00 step 1"},
                  "\"12:00:00.00 step 1\" is not a time HH:MM:SS.hh for --clock"},
        UsageCase{"option_twice",
                  {"@MAP.png", "-o", "@o.png", "--mode", "full", "--mode=full"},
                  "--mode is given twice"},
        UsageCase{"several_inputs_one_file",
                  {"@MAP.png", "@A.PCX", "-o", "@o.png"},
                  "several depth inputs need -o DIR/, a folder, not the file @o.png"},
        UsageCase{"same_name_twice",
                  {"@MAP.png", "@sub/MAP.RDS", "-o", "@new/"},
                  "@MAP.png and @sub/MAP.RDS would both be written to @new/MAP.png"},
        UsageCase{"jpeg_output_name",
                  {"@MAP.png", "-o", "@picture.jpg"},
                  "the output @picture.jpg is not a .png name: the pictures are written as PNG"},
        UsageCase{"output_name_without_extension",
                  {"@MAP.png", "-o", "@picture"},
                  "the output @picture is not a .png name: the pictures are written as PNG"},
        UsageCase{"output_replaces_input",
                  {"@MAP.png", "-o", "@MAP.png"},
                  "the output @MAP.png would replace the input @MAP.png"},
        UsageCase{"output_replaces_palette",
                  {"@MAP.png", "-o", "@NIGHT.png", "--palette", "@NIGHT.png"},
                  "the output @NIGHT.png would replace the palette file"},
        UsageCase{"output_replaces_input_by_another_name",
                  {"@MAP.png", "-o", "@./sub/../MAP.png"},
                  "the output @./sub/../MAP.png would replace the input @MAP.png"},
        UsageCase{"no_jobs",
                  {"@MAP.png", "-o", "@o.png", "-j", "0"},
                  "\"0\" is not a whole number from 1 to 1024 for -j"},
        UsageCase{"jobs_not_a_number",
                  {"@MAP.png", "-o", "@o.png", "--jobs=4x"},
                  "\"4x\" is not a whole number from 1 to 1024 for -j"},
        UsageCase{"too_many_jobs",
                  {"@MAP.png", "-o", "@o.png", "-j", "1025"},
                  "\"1025\" is not a whole number from 1 to 1024 for -j"},
        UsageCase{"jobs_with_check",
                  {"--check", "@MAP.png", "@A.PCX", "-j", "2"},
                  "--check takes a stereogram and one depth input, and no other options"},
        UsageCase{"bad_method",
                  {"@MAP.png", "-o", "@o.png", "--method", "fast"},
                  "unknown method \"fast\": give classic or sirds"},
        UsageCase{"dpi_not_a_number",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--dpi", "100x"},
                  "\"100x\" is not a number of dots per inch above 0 and at most 10000 for --dpi"},
        UsageCase{"dpi_zero",
                  {"@MAP.png", "-o", "@o.png", "--method=sirds", "--dpi=0"},
                  "\"0\" is not a number of dots per inch above 0 and at most 10000 for --dpi"},
        UsageCase{"eyesep_negative",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--eyesep", "-2"},
                  "\"-2\" is not an eye separation in inches above 0 and at most 100 for --eyesep"},
        UsageCase{"eyesep_not_finite",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--eyesep", "inf"},
                  "\"inf\" is not an eye separation in inches above 0 and at most 100 for --eyesep"},
        UsageCase{"depth_one",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--depth", "1"},
                  "\"1\" is not a fraction above 0 and below 1 for --depth"},
        UsageCase{"depth_nan",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--depth", "nan"},
                  "\"nan\" is not a fraction above 0 and below 1 for --depth"},
        UsageCase{"near_plane_unseparated",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--dpi", "1", "--depth", "0.9"},
                  "the near plane's two pixels would be less than one pixel apart: give a larger "
                  "--dpi or --eyesep, or a smaller --depth"},
        UsageCase{"dpi_with_classic",
                  {"@MAP.png", "-o", "@o.png", "--dpi", "72"},
                  "--dpi applies to --method sirds only"},
        UsageCase{"cross_eyed_with_classic",
                  {"@MAP.png", "-o", "@o.png", "--method", "classic", "--cross-eyed"},
                  "--cross-eyed applies to --method sirds only"},
        UsageCase{"cross_eyed_twice",
                  {"@MAP.png", "-o", "@o.png", "--cross-eyed", "--cross-eyed"},
                  "--cross-eyed is given twice"},
        UsageCase{"clock_with_sirds",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--clock", "12:00:00.00"},
                  "--clock applies to --method classic only"},
        UsageCase{"size_without_x",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--size", "640"},
                  "\"640\" is not a size WIDTHxHEIGHT of 1 to 16384 pixels each for --size"},
        UsageCase{"size_zero_high",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--size", "640x0"},
                  "\"640x0\" is not a size WIDTHxHEIGHT of 1 to 16384 pixels each for --size"},
        UsageCase{"size_signed",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--size", "+640x480"},
                  "\"+640x480\" is not a size WIDTHxHEIGHT of 1 to 16384 pixels each for --size"},
        UsageCase{"size_too_many_pixels",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--size", "16384x16384"},
                  "--size 16384x16384 is larger than 33554432 pixels"},
        UsageCase{"size_oversampled_too_many_pixels",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--size", "8000x1000",
                   "--oversample", "5"},
                  "--size 8000x1000 oversampled 5 times is larger than 33554432 pixels"},
        UsageCase{"size_narrower_than_the_eyes",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--size", "125x400"},
                  "--size 125x400 is not wider than the far plane's separation of 125 pixels: give "
                  "a wider size, or a smaller --dpi or --eyesep"},
        UsageCase{"print_and_size",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--size", "640x480", "--print",
                   "20x15cm"},
                  "give --size or --print, not both"},
        UsageCase{"print_too_large",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--print", "200x150cm",
                   "--dpi", "300"},
                  "--print 200x150cm at 300 dpi would be 23622 x 17717 pixels, more than can be "
                  "drawn: the largest print of its shape at 300 dpi is 56.6x42.4cm"},
        UsageCase{"print_with_classic",
                  {"@MAP.png", "-o", "@o.png", "--print", "20x15cm"},
                  "--print applies to --method sirds only"},
        UsageCase{"tileable_animation",
                  {"@MAP.png", "-o", "@o.webp", "--animate", "--tileable"},
                  "--tileable does not apply to --animate"},
        UsageCase{"size_no_taller_than_the_guides",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--size", "640x40", "--guides"},
                  "the picture's height of 40 pixels leaves no room below the guides' band of 40"},
        UsageCase{"seed_negative",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--seed", "-1"},
                  "\"-1\" is not a whole number from 0 to 18446744073709551615 for --seed"},
        UsageCase{"seed_too_large",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--seed",
                   "18446744073709551616"},
                  "\"18446744073709551616\" is not a whole number from 0 to 18446744073709551615 "
                  "for --seed"},
        UsageCase{"oversample_nine",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--oversample", "9"},
                  "\"9\" is not a whole number from 1 to 8 for --oversample"},
        UsageCase{"texture_with_pattern",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--texture", "@t.png",
                   "--pattern", "dots"},
                  "--texture gives the dots their colours: give no --pattern or --palette with it"},
        UsageCase{"texture_replaced",
                  {"@MAP.png", "-o", "@MAP.png.png", "--method", "sirds", "--texture",
                   "@MAP.png.png"},
                  "the output @MAP.png.png would replace the texture"},
        UsageCase{"guides_with_classic",
                  {"@MAP.png", "-o", "@o.png", "--guides"},
                  "--guides applies to --method sirds only"},
        UsageCase{"verify_of_sirds_with_a_mode",
                  {"@MAP.png", "-o", "@o.png", "--method", "sirds", "--verify", "--mode", "full"},
                  "--mode applies to --method classic only"},
        UsageCase{"text_with_input",
                  {"@MAP.png", "-o", "@o.png", "--text", "HI"},
                  "--text draws its own depth: give no depth input with it"},
        UsageCase{"text_with_classic",
                  {"-o", "@o.png", "--text", "HI", "--method", "classic"},
                  "--text applies to --method sirds only"},
        UsageCase{"text_of_spaces",
                  {"-o", "@o.png", "--text", "   "},
                  "--text \"   \" has no character the program's font can show"},
        UsageCase{"text_into_folder",
                  {"-o", "@new/", "--text", "HI"},
                  "--text makes one picture: give -o OUT.png, not the folder @new/"},
        UsageCase{"check_with_options",
                  {"--check", "@s.png", "@MAP.png", "--verify"},
                  "--check takes a stereogram and one depth input, and no other options"},
        UsageCase{"check_two_inputs",
                  {"--check", "@s.png", "@MAP.png", "@A.PCX"},
                  "--check needs exactly one depth input after the stereogram, not 2"},
        UsageCase{"check_classic_with_geometry",
                  {"--check", "@s.png", "@MAP.png", "--dpi", "72"},
                  "--check takes a stereogram and one depth input, and no other options"},
        UsageCase{"check_bad_method",
                  {"--check", "@s.png", "@MAP.png", "--method", "sirs"},
                  "unknown method \"sirs\": give classic or sirds"},
        UsageCase{"check_linked_with_output",
                  {"--check", "@s.png", "@MAP.png", "--method", "sirds", "-o", "@o.png"},
                  "--check writes nothing: give no -o with it"},
        UsageCase{"check_linked_with_a_seed",
                  {"--check", "@s.png", "@MAP.png", "--method", "sirds", "--seed", "4"},
                  "--seed does not apply to --check, which takes --method, --guides and the "
                  "geometry options"},
        UsageCase{"check_linked_with_verify",
                  {"--check", "@s.png", "@MAP.png", "--method", "sirds", "--verify"},
                  "--verify does not apply to --check, which takes --method, --guides and the "
                  "geometry options"},
        UsageCase{"check_linked_bad_eyesep",
                  {"--check", "@s.png", "@MAP.png", "--method", "sirds", "--eyesep", "two"},
                  "\"two\" is not an eye separation in inches above 0 and at most 100 for --eyesep"},
        UsageCase{"reveal_with_guides",
                  {"--reveal", "@MAP.png", "-o", "@o.png", "--guides"},
                  "--guides does not apply to --reveal, which takes -o and the geometry options"},
        UsageCase{"reveal_with_a_size",
                  {"--reveal", "@MAP.png", "-o", "@o.png", "--size", "10x10"},
                  "--size does not apply to --reveal, which takes -o and the geometry options"},
        UsageCase{"reveal_without_output",
                  {"--reveal", "@MAP.png"},
                  "no output given: --reveal STEREOGRAM.png -o DEPTH.png"},
        UsageCase{"reveal_without_stereogram", {"-o", "@o.png", "--reveal"},
                  "--reveal needs a value: a stereogram PNG"},
        UsageCase{"reveal_with_an_input",
                  {"--reveal", "@MAP.png", "@A.PCX", "-o", "@o.png"},
                  "--reveal takes one stereogram, not also @A.PCX"},
        UsageCase{"reveal_with_check",
                  {"--reveal", "@MAP.png", "--check", "@s.png", "-o", "@o.png"},
                  "--reveal and --check cannot be given together"},
        UsageCase{"reveal_with_a_pattern",
                  {"--reveal", "@MAP.png", "-o", "@o.png", "--pattern", "dots"},
                  "--pattern does not apply to --reveal, which takes -o and the geometry options"},
        UsageCase{"reveal_with_verify",
                  {"--reveal", "@MAP.png", "-o", "@o.png", "--verify"},
                  "--verify does not apply to --reveal, which takes -o and the geometry options"},
        UsageCase{"reveal_with_a_method",
                  {"--reveal", "@MAP.png", "-o", "@o.png", "--method", "sirds"},
                  "--method does not apply to --reveal, which takes -o and the geometry options"},
        UsageCase{"reveal_bad_dpi",
                  {"--reveal", "@MAP.png", "-o", "@o.png", "--dpi", "1e5"},
                  "\"1e5\" is not a number of dots per inch above 0 and at most 10000 for --dpi"},
        UsageCase{"reveal_bad_depth",
                  {"--reveal", "@MAP.png", "-o", "@o.png", "--depth=0"},
                  "\"0\" is not a fraction above 0 and below 1 for --depth"},
        UsageCase{"reveal_near_plane_unseparated",
                  {"--reveal", "@MAP.png", "-o", "@o.png", "--eyesep", "0.01"},
                  "the near plane's two pixels would be less than one pixel apart: give a larger "
                  "--dpi or --eyesep, or a smaller --depth"},
        UsageCase{"reveal_into_no_png_name",
                  {"--reveal", "@MAP.png", "-o", "@depth.pgm"},
                  "the output @depth.pgm is not a .png name: the depth picture is written as PNG"},
        UsageCase{"reveal_over_its_stereogram",
                  {"--reveal", "@MAP.png", "-o", "@MAP.png"},
                  "the output @MAP.png would replace the stereogram @MAP.png"}),
    [](const ::testing::TestParamInfo<UsageCase>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(BatchRunTest, HelpStatesTheReadingRules) {
  // The pattern is one that BadArgumentsTest sees refused with status 2. Help wins over it,
  // although it comes later on the line.
  const CliResult result = RunCli({"--pattern", "nonsense", "--help"});
  EXPECT_EQ(result.status, 0);
  // Each text is looked for on its own, so the help may be laid out anew as long as these rules
  // still stand in it, each in one piece.
  for (const char* rule :
       {"Usage:", "depth = round(grey x 15 / largest grey)", "above 15 taken as 15",
        "(floor(x w / 320), floor(y h / 200))", "within 1 level", "at least 80% of all points",
        "dotveil-render --reveal STEREOGRAM.png -o DEPTH.png", "the grey 64 + z x 191",
        "the pixel is black (0)"})
    EXPECT_NE(result.out.find(rule), std::string::npos) << rule;
}

TEST(BatchRunTest, VersionIsPrintedAloneAndDrawsNothing) {
  // There is an output but no depth input, which would be refused without --version. Standard
  // output must hold the one line and nothing more, so that a script can read it.
  const CliResult result = RunCli({"-o", "out.png", "--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "dotveil-render " + std::string(kProgramVersion) + "\n");
  EXPECT_EQ(result.err, "");
  // After "--" it is a depth input like any other.
  EXPECT_NE(RunCli({"-o", "out.png", "--", "--version"}).status, 0);
}

// The dome as an 8-bit grey PNG depth map.
void WriteDomePng(const fs::path& path) {
  // Depths 0 to 15 times 17 fill the grey range 0 to 255 exactly. The reading rule in the help
  // text turns them back without loss: depth 7 is written as 119, and 119 x 15 / 255 = 7.
  WritePng(path, {320, 200, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                  [](int x, int y, int) { return DomeDepth(x, y) * 17; }});
}

// Four inputs, of which the third must fail without stopping the fourth. The other three hold the
// same dome as a PNG, a PCX and a data set.
TEST(BatchRunTest, SeveralInputsGoIntoTheFolderWithProgressAndFailuresReported) {
  TempFolder folder;
  WriteDomePng(folder / "MAP.png");
  folder.Write("DOME.PCX", PcxOf(DomeDepth));
  WriteDomeDataSet(folder.path(), "SET");
  // Removed only after the data set is complete, so the descriptor is in order and names a plane
  // file that is gone.
  fs::remove(folder / "SET.d1");
  WriteDomeDataSet(folder.path(), "GOOD");
  // The folder does not exist yet. The slash at the end is what marks the name as a folder, and
  // the run has to create it.
  const std::string out = (folder / "out").string() + "/";
  // The order matters: it gives the numbers [1/4] to [4/4] in the expected text, and puts the
  // failing input between good ones.
  const std::vector<std::string> inputs = {
      (folder / "MAP.png").string(), (folder / "DOME.PCX").string(), (folder / "SET.RDS").string(),
      (folder / "GOOD.RDS").string()};
  std::vector<std::string> arguments = inputs;
  for (const char* option : {"-o", out.c_str(), "--clock", kClock}) arguments.push_back(option);
  const CliResult result = RunCli(arguments);

  // One failure among four is enough for status 1, even though three pictures were made.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  // Each progress line comes before its input is tried, so the failure stands right after [3/4]
  // and before [4/4]. Progress goes to the error stream, which leaves standard output empty.
  EXPECT_EQ(result.err, "[1/4] " + inputs[0] + " -> " + out + "MAP.png\n" + "[2/4] " + inputs[1] +
                            " -> " + out + "DOME.png\n" + "[3/4] " + inputs[2] + " -> " + out +
                            "SET.png\n" + "dotveil-render: " + inputs[2] +
                            ": plane file SET.d1 not found (error 53)\n" + "[4/4] " + inputs[3] +
                            " -> " + out + "GOOD.png\n");
  // SET.png must not be there, not even as an empty or half-written file.
  EXPECT_EQ(FolderListing(folder / "out"),
            (std::vector<std::string>{"DOME.png", "GOOD.png", "MAP.png"}));
  // The same dome by three roads: the same picture.
  EXPECT_EQ(folder.Read("out/MAP.png"), folder.Read("out/GOOD.png"));
  // Whole files are compared byte by byte, so equal inputs must also give equal encoding. Nothing
  // that differs from one input to the next, such as its name, may find its way into the PNG.
  EXPECT_EQ(folder.Read("out/DOME.png"), folder.Read("out/GOOD.png"));
}

TEST(BatchRunTest, ExistingFolderWithoutSlashTakesOneInput) {
  TempFolder folder;
  WriteDomePng(folder / "MAP.png");
  // Since the folder already exists, its name needs no slash to be taken as a folder, and the
  // picture is named after the input.
  fs::create_directory(folder / "pictures");
  const CliResult result =
      RunCli({(folder / "MAP.png").string(), "-o", (folder / "pictures").string()});
  EXPECT_EQ(result.status, 0) << result.err;
  // A single input gives no progress line, unlike the four inputs of the test above.
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(folder.Exists("pictures/MAP.png"));
}

struct MapCase {
  const char* name;
  // Holds the sample function as well as the sizes, so one value tells both how to write the map
  // and what the test expects of it.
  PngLayout layout;
};

// The dome at the map pixel's place in the picture.
int DomeAt(const PngLayout& layout, int x, int y) {
  // Integer division rounds down, so the place stays inside the picture: in a map 17 pixels wide,
  // the last pixel, x = 16, stands for picture column 16 x 320 / 17 = 301.
  return DomeDepth(x * 320 / layout.width_px, y * 200 / layout.height_px);
}

// A 1-bit map holds the dome's upper half as white; other maps hold every level exactly.
constexpr int kOneBitThreshold = 8;

// Builds the layout in two steps because the sample function needs the sizes and the bit depth of
// the layout it belongs to.
PngLayout MapSpec(int width, int height, int colour_type, int bit_depth) {
  PngLayout layout{width, height, colour_type, bit_depth, false, 16, nullptr};
  // Captures a copy, taken while the sample function is still empty. The function therefore stays
  // valid after MapSpec returns and does not contain itself.
  layout.sample = [layout](int x, int y, int) {
    const int depth = DomeAt(layout, x, y);
    // In a palette map the sample is an index into the palette, so the depth is stored as it is,
    // without scaling.
    if (layout.colour_type == PNG_COLOR_TYPE_PALETTE) return depth;
    if (layout.bit_depth == 1) return depth >= kOneBitThreshold ? 1 : 0;
    // Spreads 0 to 15 over the full range of the bit depth. Both 255 and 65535 divide by 15, so
    // nothing is lost: each step is 17 in 8 bits and 4369 in 16 bits. The largest product, 15 x
    // 65535, fits in an int.
    return depth * ((1 << layout.bit_depth) - 1) / 15;
  };
  return layout;
}

class PngMapRenderTest : public ::testing::TestWithParam<MapCase> {};

// Checks the drawing from two sides: the program's own --verify must find the shape, and the
// picture must equal one rendered here from depths worked out without reading the PNG.
TEST_P(PngMapRenderTest, MapIsDrawnFromItsLevelsAndTheShapeShows) {
  const PngLayout& layout = GetParam().layout;
  TempFolder folder;
  WritePng(folder / "map.png", layout);
  const CliResult result = RunCli({(folder / "map.png").string(), "-o",
                                   (folder / "out.png").string(), "--clock", kClock, "--verify"});
  ASSERT_EQ(result.status, 0) << result.err;
  // Only the start and the end of the report are compared, so the share of recovered points in
  // between may vary from map to map.
  EXPECT_TRUE(result.out.starts_with((folder / "map.png").string() + ": ")) << result.out;
  EXPECT_TRUE(result.out.ends_with(" — the shape will show\n")) << result.out;

  // Picture point (x, y) has the level of the map pixel that nearest-neighbour scaling picks.
  DepthPicture expected;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // Goes from the picture point to a map pixel, and DomeAt goes back from there. The two steps
      // do not cancel in a small map: 17 pixels wide, x = 100 picks pixel 100 x 17 / 320 = 5,
      // which holds the dome at 5 x 320 / 17 = 94. Expecting the depth at 100 would be wrong.
      const int depth = DomeAt(layout, x * layout.width_px / 320, y * layout.height_px / 200);
      // A 1-bit map has only black and white, and white as its largest grey becomes level 15.
      // Depth 8 therefore comes out as 15, and depth 7 as 0.
      const int level = layout.bit_depth == 1 ? (depth >= kOneBitThreshold ? 15 : 0) : depth;
      expected.at(x, y) = static_cast<std::int16_t>(level);
    }
  RenderSettings settings;
  // 9 hours and 30 minutes are 34,200 seconds, or 3,420,000 hundredths.
  settings.clock_hundredths = 3420000;  // kClock
  ExpectPictureIsScreen(folder / "out.png",
                        RenderStereogramPicture(PlanesOfPicture(expected), settings));
}

// The sizes cover a map equal to the picture, one larger and one much smaller whose sides do not
// divide the picture's evenly. The bit depths cover 1, 8 and 16, and one map goes through a
// palette.
INSTANTIATE_TEST_SUITE_P(
    Maps, PngMapRenderTest,
    ::testing::Values(MapCase{"grey8_320x200", MapSpec(320, 200, PNG_COLOR_TYPE_GRAY, 8)},
                      MapCase{"grey16_640x480", MapSpec(640, 480, PNG_COLOR_TYPE_GRAY, 16)},
                      MapCase{"palette_17x9", MapSpec(17, 9, PNG_COLOR_TYPE_PALETTE, 8)},
                      MapCase{"grey1_320x200", MapSpec(320, 200, PNG_COLOR_TYPE_GRAY, 1)}),
    [](const ::testing::TestParamInfo<MapCase>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(BatchRunTest, VerifyTellsWhenTheShapeWillNotShow) {
  TempFolder folder;
  // Depths beyond what the eyes can fuse: single PCX bytes of 40 are kept as depth 40.
  folder.Write("DEEP.PCX", PcxOf([](int x, int y) { return DomeDepth(x, y) ? 40 : 0; }));
  // Depth 0 everywhere: a picture that is recovered perfectly and still has nothing to see.
  folder.Write("FLAT.PCX", PcxOf([](int, int) { return 0; }));
  const CliResult result =
      RunCli({(folder / "DEEP.PCX").string(), (folder / "FLAT.PCX").string(), "-o",
              (folder / "out").string() + "/", "--verify", "--clock", kClock});
  // Every picture was made, and a script can stop on the shapes that will not show.
  EXPECT_EQ(result.status, 3) << result.err;
  const std::string deep = (folder / "DEEP.PCX").string() + ": ";
  // The verdict does not follow from the percentage alone: here 100.0% is recovered, yet the input
  // counts among the shapes that will not show.
  const std::string flat = (folder / "FLAT.PCX").string() +
                           ": 100.0% of depth points recovered within 1 level — the depth picture "
                           "is flat: there is no shape\n";
  // Reports come in the order of the inputs, so DEEP.PCX opens the output and FLAT.PCX closes it.
  ASSERT_TRUE(result.out.starts_with(deep)) << result.out;
  EXPECT_NE(result.out.find(" — the shape will not show clearly\n"), std::string::npos)
      << result.out;
  EXPECT_TRUE(result.out.ends_with(flat)) << result.out;

  // An input that could not be drawn at all weighs more than a shape that will not show.
  const CliResult with_failure =
      RunCli({(folder / "DEEP.PCX").string(), (folder / "NONE.PCX").string(), "-o",
              (folder / "out").string() + "/", "--verify", "--clock", kClock});
  EXPECT_EQ(with_failure.status, 1) << with_failure.err;
}

TEST(BatchRunTest, OutputNameEndsInPngInAnyCase) {
  TempFolder folder;
  WriteDomePng(folder / "MAP.png");
  const CliResult result =
      RunCli({(folder / "MAP.png").string(), "-o", (folder / "OUT.PNG").string()});
  // The name is taken in capitals and kept that way: the file is looked for as OUT.PNG, not
  // OUT.png.
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(folder.Exists("OUT.PNG"));
}

TEST(BatchRunTest, BadPaletteFileIsRefusedBeforeAnythingIsDrawn) {
  TempFolder folder;
  WriteDomePng(folder / "MAP.png");
  std::vector<std::uint8_t> bright = {0xFD, 0, 0, 0, 0, 96, 0};
  // Growing the vector keeps the 7 bytes already there and fills the 96 new ones with 20, a level
  // within range. The next line then spoils a single one, so the file has the right length and
  // just one fault.
  bright.resize(7 + 96, 20);
  bright[7 + 40] = 64;  // a level above 63
  folder.Write("BRIGHT.PAL", bright);
  folder.Write("TEXT.PAL", "red green blue");
  // Three ways to fail: a file of the right form with a bad level, a file of another form, and no
  // file at all. Each has its own reason, and the first two carry an error number.
  const std::pair<const char*, const char*> cases[] = {
      {"BRIGHT.PAL", "a palette level lies outside 0 to 63 (error 5)"},
      {"TEXT.PAL",
       "the palette file is not a memory-image file or is shorter than its header says (error "
       "54)"},
      {"NONE.PAL", "no such file"},
  };
  for (const auto& [name, reason] : cases) {
    const CliResult result =
        RunCli({(folder / "MAP.png").string(), "-o", (folder / "out").string() + "/", "--palette",
                (folder / name).string()});
    // Status 1 and not 2, with no hint about --help: the command line is well formed and only the
    // file it names is of no use.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "dotveil-render: " + (folder / name).string() + ": " + reason + "\n");
    // The palette is checked even before the output folder is made, so a refused run leaves no
    // trace.
    EXPECT_FALSE(folder.Exists("out"));
  }
}

// A named pipe among the inputs, or as the palette, is refused at once and the other inputs are
// still drawn. Run in a child process with an alarm, so that waiting fails instead of holding.
TEST(BatchRunTest, NamedPipeInputsAreRefusedAndTheOthersDrawn) {
  TempFolder folder;
  WriteDomePng(folder / "MAP.png");
  // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does so
  // here, which is why both runs below set an alarm.
  ASSERT_EQ(mkfifo((folder / "PIPE.PCX").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((folder / "PIPE.PAL").c_str(), 0600), 0);
  const std::string out = (folder / "out").string() + "/";
  // RunCli keeps the output in strings, so the child prints status and messages to its real error
  // stream, where the pattern can match them. The exit code carries the other half of the check: 0
  // if MAP.png was drawn, 3 if not. Leaving through std::exit skips the destructor of the folder
  // in the child.
  EXPECT_EXIT(
      {
        alarm(kSecondsToAnswer);
        const CliResult result =
            RunCli({(folder / "PIPE.PCX").string(), (folder / "MAP.png").string(), "-o", out});
        std::cerr << result.status << "|" << result.err;
        std::exit(folder.Exists("out/MAP.png") ? 0 : 3);
      },
      ::testing::ExitedWithCode(0),
      "^1\\|\\[1/2\\] .*PIPE\\.PCX -> .*\n"
      "dotveil-render: .*PIPE\\.PCX: is not a regular file \\(a named pipe, a device or a "
      "socket\\)\n\\[2/2\\] .*MAP\\.png -> .*\n$");
  // A pipe as palette concerns every input, so the whole run is refused and the pattern allows no
  // picture line before the message. The child exits with 0 in any case; the status and the text
  // it prints decide the test.
  EXPECT_EXIT(
      {
        alarm(kSecondsToAnswer);
        const CliResult result = RunCli({(folder / "MAP.png").string(), "-o", out, "--palette",
                                         (folder / "PIPE.PAL").string()});
        std::cerr << result.status << "|" << result.err;
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "^1\\|dotveil-render: .*PIPE\\.PAL: is not a regular file \\(a named pipe, a device or "
      "a socket\\)\n$");
}

// A name from a descriptor or from the command line may hold escape sequences: they reach the
// terminal escaped, never as control characters.
TEST(BatchRunTest, NamesReachTheTerminalEscaped) {
  TempFolder folder;
  // Three lines: the description and the names of the two plane files, both with control
  // characters. In such literals a hexadecimal escape swallows every hexadecimal digit that
  // follows, so the character after it must not be one; here these are brackets and a full stop.
  folder.Write("ODD.RDS", "Odd\r\n\x1B[2J.d1\r\n\x1B]0;x\x07.d2\r\n");
  // This file is never written, so its name reaches the error text by way of the command line and
  // not from a descriptor.
  const std::string missing = (folder / "GONE\x1B[31m.PCX").string();
  const CliResult result = RunCli({(folder / "ODD.RDS").string(), missing, "-o",
                                   (folder / "out").string() + "/"});
  EXPECT_EQ(result.status, 1);
  // Searches everything that was printed. With two inputs that includes the progress lines, which
  // show the names too.
  EXPECT_EQ(result.err.find('\x1B'), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find('\x07'), std::string::npos) << result.err;
  // The doubled backslashes stand for single ones: the terminal gets the four visible characters
  // \x1B in place of the one control byte. Neither plane file exists, and the message names the
  // second.
  EXPECT_NE(result.err.find("ODD.RDS: plane file \\x1B]0;x\\x07.d2 "), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("GONE\\x1B[31m.PCX: no such file\n"), std::string::npos) << result.err;
}

TEST(BatchRunTest, UnwritableOutputIsReported) {
  TempFolder folder;
  WriteDomePng(folder / "MAP.png");
  // A plain file already has the name that the output folder would need, so the folder cannot be
  // made.
  folder.Write("taken", "a file where the folder should be");
  const CliResult into_file =
      RunCli({(folder / "MAP.png").string(), "-o", (folder / "taken").string() + "/"});
  // The message names no input, since the run fails before any of them has its turn.
  EXPECT_EQ(into_file.status, 1);
  EXPECT_TRUE(into_file.err.starts_with("dotveil-render: cannot make the folder "))
      << into_file.err;

  // The output is one file in a folder that does not exist. Such a folder is not created, unlike
  // an output folder given with a slash.
  const CliResult no_folder =
      RunCli({(folder / "MAP.png").string(), "-o", (folder / "none" / "x.png").string()});
  EXPECT_EQ(no_folder.status, 1);
  // This failure belongs to one input, so its path comes first, and the complaint about the output
  // follows.
  EXPECT_TRUE(no_folder.err.starts_with("dotveil-render: " + (folder / "MAP.png").string() +
                                        ": cannot write "))
      << no_folder.err;
}

TEST(BatchRunTest, CheckJudgesAStereogramAgainstItsDepthPicture) {
  TempFolder folder;
  WriteDomePng(folder / "DOME.png");
  // The dome moved 60 points to the right: another depth picture.
  WritePng(folder / "MOVED.png", {320, 200, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                                  [](int x, int y, int) { return DomeDepth(x - 60, y) * 17; }});
  // Drawn without --clock, so the check has to work whatever time the picture was drawn at. ASSERT
  // is used because nothing below makes sense without this picture.
  ASSERT_EQ(RunCli({(folder / "DOME.png").string(), "-o", (folder / "s.png").string()}).status, 0);
  const std::string stereogram = (folder / "s.png").string();

  // The depth picture the stereogram was made from has to be recognised, with status 0 and nothing
  // needed besides the two files.
  const CliResult same = RunCli({"--check", stereogram, (folder / "DOME.png").string()});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_TRUE(
      same.out.starts_with(stereogram + " against " + (folder / "DOME.png").string() + ": "));
  EXPECT_TRUE(same.out.ends_with(" — the shape will show\n")) << same.out;

  const CliResult moved = RunCli({"--check", stereogram, (folder / "MOVED.png").string()});
  // A shape that does not match gives status 1 here, whereas --verify reports one that will not
  // show with status 3.
  EXPECT_EQ(moved.status, 1);
  EXPECT_TRUE(moved.out.ends_with(" — the shape will not show clearly\n")) << moved.out;

  // A depth map is not a stereogram: no palette; nor is a palette picture of another size.
  WritePng(folder / "small.png",
           {320, 200, PNG_COLOR_TYPE_PALETTE, 8, false, 16, [](int, int, int) { return 0; }});
  // The order of the checks shows in the first case: DOME.png is 320 x 200 as well, but it is
  // refused for having no palette before its size is considered. Only small.png, which has a
  // palette, gets as far as the size.
  const std::pair<std::string, std::string> refused[] = {
      {(folder / "DOME.png").string(),
       "not a PNG with a palette: a stereogram's pixels are colour numbers"},
      {(folder / "small.png").string(),
       "the picture is 320 x 200, not the 640 x 480 of a full-screen stereogram"},
      {(folder / "none.png").string(), "no such file"},
  };
  for (const auto& [file, reason] : refused) {
    // The depth picture is a good one each time, so the refusal can only concern the stereogram.
    const CliResult result = RunCli({"--check", file, (folder / "DOME.png").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "dotveil-render: " + file + ": " + reason + "\n");
  }
}

// Starts the real executable, where the other tests call RunBatch inside this process. It shows
// that the status RunBatch returns also becomes the exit status of the command.
TEST(BatchRunTest, CommandReturnsTheExitStatus) {
  const char* bin = std::getenv("DOTVEIL_BIN_DIR");
  // The folder of the built programs comes from the environment. Without it the test is skipped
  // and does not count as failed.
  if (!bin) GTEST_SKIP() << "DOTVEIL_BIN_DIR is not set";
  // --mode without its value is a usage error, so the command ends with 2 and needs no files. A
  // shell that cannot find the program gives 127, which would fail the test.
  const std::string command = std::string(bin) + "/dotveil-render --mode 2>/dev/null";
  const int status = std::system(command.c_str());
  // std::system returns a wait status and not the exit code itself. The code may be taken out only
  // once it is certain that the process ended normally.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace dotveil::testing
