// Hidden text that fills the picture: a sentence wraps into the lines that make its letters
// largest, every word kept in its order, and the letters drawn that large still show.
#include <gtest/gtest.h>

#include "batch/batch_fixture.h"
#include "linked/hidden_text.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

constexpr const char* kSentence = "Look through the picture to see these words";

struct LinesCase {
  const char* name;
  std::string text;
  PictureSize size;
  std::size_t fewest_lines;
  std::size_t most_lines;
};

TEST(HiddenTextLinesTest, WrapsIntoTheLinesThatMakeTheLettersLargest) {
  for (const LinesCase& c : {
           LinesCase{"sentence_in_a_wide_picture", kSentence, {1280, 720}, 2, 4},
           LinesCase{"short_words_in_a_low_picture", "Hi there", {1280, 200}, 1, 1},
           LinesCase{"two_words_in_a_tall_picture", "Hi there", {400, 800}, 2, 2},
           LinesCase{"one_word", "Hello", {400, 800}, 1, 1},
       }) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> lines = HiddenTextLines(c.text, c.size, 125);
    EXPECT_GE(lines.size(), c.fewest_lines);
    EXPECT_LE(lines.size(), c.most_lines);
    std::string joined;
    for (const std::string& line : lines) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, c.text);
  }
}

// The first row of each run of rows that hold raised pixels, top to bottom: of each line.
std::vector<int> RaisedRunTops(const DepthField& field) {
  std::vector<int> tops;
  bool in_run = false;
  for (int y = 0; y < field.height_px(); ++y) {
    bool raised = false;
    for (int x = 0; x < field.width_px() && !raised; ++x) raised = field.at(x, y) > 0.0;
    if (raised && !in_run) tops.push_back(y);
    in_run = raised;
  }
  return tops;
}

TEST(HiddenTextLinesTest, ASentenceFillsThePictureAndShows) {
  const DepthField field = HiddenTextDepth(kSentence, {1280, 720}, 125);
  // Each line's tallest letters start on the same row of the font's 16: the lines lie one
  // letter height, the font's 16 rows scaled, apart.
  const std::vector<int> tops = RaisedRunTops(field);
  ASSERT_GE(tops.size(), 2u);
  for (std::size_t i = 1; i < tops.size(); ++i) EXPECT_GE(tops[i] - tops[i - 1], 90);

  TempFolder folder;
  const CliResult result = RunCli({"--text", kSentence, "--size", "1280x720", "-o",
                                   (folder / "words.png").string(), "--seed", "7", "--verify"});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("the shape will show"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace dotveil::testing
