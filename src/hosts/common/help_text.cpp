/*
 * Formats numbers and wraps prose for help output, each in a single pass.
 */
#include "hosts/common/help_text.h"

#include <string_view>

namespace dotveil {

std::string ShortNumber(double value) {
  std::string text = std::to_string(value);
  // std::to_string writes six decimals: 2.5 arrives as "2.500000" and leaves as "2.5", while 10
  // becomes "10." here and loses its point next.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string WrappedHelp(const std::string& first, const std::string& text, std::size_t indent) {
  std::string wrapped = first;
  std::size_t line_start = 0;
  // True although first is already there, so the first word follows it without an added space.
  bool line_empty = true;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view word = std::string_view(text).substr(start, end - start);
    const std::size_t column = wrapped.size() - line_start;
    // The 1 is the joining space: at column 80 a 7-letter word ends exactly at 88 and stays, an
    // 8-letter one moves down.
    if (!line_empty && column + 1 + word.size() > kHelpColumns) {
      wrapped += '\n';
      line_start = wrapped.size();
      wrapped.append(indent, ' ');
      line_empty = true;
    }
    if (!line_empty) wrapped += ' ';
    wrapped += word;
    line_empty = false;
    start = end + 1;
  }
  return wrapped + '\n';
}

}  // namespace dotveil
