// The progress line as text, and the bar drawn in place and cleared, or not drawn at all.
#include "animation/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace dotveil {
namespace {

TEST(ProgressBarTest, TheLineShowsTheShareDoneTheRateAndTheTimeLeft) {
  struct Case {
    int done;
    int total;
    double elapsed_s;
    int width;
    const char* line;
  };
  const Case cases[] = {
      {0, 120, 0.0, 40, "[.........................] 0/120 frames"},
      // 34 characters of numbers leave a bar of 14, a quarter of it done.
      {30, 120, 10.0, 50, "[###...........] 30/120 frames  3.0 fps  0:30 left"},
      {120, 120, 8.0, 52, "[##############] 120/120 frames  15.0 fps  0:00 left"},
      {1, 2000, 2.0, 60, "[.....................] 1/2000 frames  0.5 fps  1:06:38 left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string line = ProgressLine(c.done, c.total, c.elapsed_s, c.width);
    EXPECT_EQ(line, c.line);
  }
}

std::string Written(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(ProgressBarTest, DrawsOneLineInPlaceAndClearsItOrDrawsNothing) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(WantsProgressBar(file));  // a file is no terminal
  {
    ProgressBar bar(file, 4, true);
    bar.Update(4);  // the last frame is always drawn
  }
  const std::string text = Written(file);
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.front(), '\r');
  // All done: the bar is full.
  const std::size_t bar_end = text.find("] 4/4 frames");
  ASSERT_NE(bar_end, std::string::npos) << text;
  EXPECT_EQ(text.substr(0, 2), "\r[");
  EXPECT_EQ(text.substr(2, bar_end - 2).find_first_not_of('#'), std::string::npos) << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // Cleared: the end wipes the line with spaces and goes back to its start.
  const std::size_t wipe = text.rfind('\r', text.size() - 2);
  ASSERT_NE(wipe, std::string::npos);
  EXPECT_EQ(text.back(), '\r');
  EXPECT_EQ(text.substr(wipe + 1, text.size() - wipe - 2).find_first_not_of(' '),
            std::string::npos);
  std::fclose(file);

  std::FILE* quiet = std::tmpfile();
  ASSERT_NE(quiet, nullptr);
  {
    ProgressBar bar(quiet, 4, false);
    for (int done = 1; done <= 4; ++done) bar.Update(done);
  }
  EXPECT_EQ(Written(quiet), "");
  std::fclose(quiet);
}

}  // namespace
}  // namespace dotveil
