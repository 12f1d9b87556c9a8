// A progress bar on standard error for long work: one line, redrawn in place with a carriage
// return, with the share done, the frames done of all, the rate and the time left, cleared when
// the work ends. Drawn only when the stream is a terminal, so that logs and pipes get none.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace dotveil {

// The line for done of total frames after elapsed_s seconds, at most width characters (the bar
// takes what the numbers leave). The rate and the time left appear once a frame is done.
std::string ProgressLine(int done, int total, double elapsed_s, int width);

class ProgressBar {
 public:
  // Draws on stream when draw is true; WantsProgressBar tells whether a stream should have one.
  ProgressBar(std::FILE* stream, int total, bool draw);
  ~ProgressBar();  // clears the line
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // done frames are finished; the line is redrawn at most a few times a second, and always at
  // the last frame.
  void Update(int done);
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;

  std::FILE* stream_;
  int total_;
  bool draw_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point last_drawn_{};
  std::size_t drawn_length_ = 0;
};

// Whether the stream is a terminal (and so should show a progress bar).
bool WantsProgressBar(std::FILE* stream);

}  // namespace dotveil
