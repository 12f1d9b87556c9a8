/*
 * Builds the text of a progress line and keeps it current on a terminal. ProgressLine only
 * computes the text; the bar object adds the clock, limits how often it redraws, and remembers how
 * long the last line was so that Update and Clear can wipe it. When drawing is off, both return
 * without touching the stream.
 */
#include "animation/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace dotveil {

namespace {

// The width of the line, short of an 80-column terminal's last column, which would wrap.
constexpr int kLineWidth = 79;
// The bar keeps this length even where the numbers leave it less room.
constexpr int kSmallestBar = 10;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

// Numbers without the locale's separators.
std::string Fixed(double value, int decimals) {
  char text[32];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("?");
}

// 125 seconds give 2:05 and 3725 give 1:02:05; a negative time counts as 0.
std::string Duration(double seconds) {
  const auto whole = static_cast<long long>(std::llround(std::max(0.0, seconds)));
  const long long hours = whole / 3600;
  const long long minutes = whole / 60 % 60;
  const long long secs = whole % 60;
  const auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return (hours > 0 ? std::to_string(hours) + ":" + two(minutes) : std::to_string(minutes)) + ":" +
         two(secs);
}

}  // namespace

std::string ProgressLine(int done, int total, double elapsed_s, int width) {
  // A total of at least 1 avoids dividing by zero, and clamping done keeps both parts of the bar
  // from a negative length.
  total = std::max(total, 1);
  done = std::clamp(done, 0, total);
  std::string numbers = " " + std::to_string(done) + "/" + std::to_string(total) + " frames";
  // Without a finished frame or any time elapsed there is no rate to divide by.
  if (done > 0 && elapsed_s > 0) {
    const double rate = done / elapsed_s;
    numbers += "  " + Fixed(rate, 1) + " fps  " + Duration((total - done) / rate) + " left";
  }
  // The 2 is for the brackets. For 3 of 12 frames after 2 seconds the numbers take 32 characters,
  // so a width of 79 leaves a bar of 45, of which 11 are filled.
  const int bar = std::max(kSmallestBar, width - static_cast<int>(numbers.size()) - 2);
  // Multiplied as long long so that large frame counts do not overflow; rounding down means the
  // bar is full only when done equals total.
  const int filled = static_cast<int>(static_cast<long long>(bar) * done / total);
  std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(bar - filled), '.') + "]" + numbers;
  // Happens when the smallest bar does not fit; the cut takes the end of the numbers.
  if (static_cast<int>(line.size()) > width)
    line.resize(static_cast<std::size_t>(std::max(width, 0)));
  return line;
}

// A null stream turns drawing off, so the other methods need not test for it.
ProgressBar::ProgressBar(std::FILE* stream, int total, bool draw)
    : stream_(stream), total_(total), draw_(draw && stream) {}

ProgressBar::~ProgressBar() { Clear(); }

void ProgressBar::Update(int done) {
  if (!draw_) return;
  const Clock::time_point now = Clock::now();
  // The last frame skips the time limit, so the full bar is shown even right after another redraw.
  if (done < total_ && now - last_drawn_ < kRedrawEvery) return;
  last_drawn_ = now;
  const double elapsed_s = std::chrono::duration<double>(now - start_).count();
  const std::string line = ProgressLine(done, total_, elapsed_s, kLineWidth);
  // Spaces wipe what a longer line before left.
  const std::size_t pad = drawn_length_ > line.size() ? drawn_length_ - line.size() : 0;
  std::fprintf(stream_, "\r%s%*s", line.c_str(), static_cast<int>(pad), "");
  std::fflush(stream_);
  drawn_length_ = line.size();
}

void ProgressBar::Clear() {
  // The zero length makes a repeated call harmless, such as the destructor's after an explicit
  // Clear.
  if (!draw_ || drawn_length_ == 0) return;
  std::fprintf(stream_, "\r%*s\r", static_cast<int>(drawn_length_), "");
  std::fflush(stream_);
  drawn_length_ = 0;
}

// The null test comes first because fileno needs a valid stream.
bool WantsProgressBar(std::FILE* stream) { return stream && isatty(fileno(stream)) == 1; }

}  // namespace dotveil
