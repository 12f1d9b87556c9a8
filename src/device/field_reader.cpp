// Splitting text into fields and lines, for text files and typed lines alike. A lone line feed
// ends a line as a carriage return does, so files edited on other systems read the same.
#include "device/field_reader.h"

namespace dotveil {

namespace {
constexpr char kBlank = ' ';
constexpr char kComma = ',';
constexpr char kQuote = '"';
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

bool IsLineEnd(char c) { return c == kCarriageReturn || c == kLineFeed; }

// Consumes the line end at position (CR LF counts as one).
std::size_t PastLineEnd(std::string_view data, std::size_t position) {
  if (data[position] == kCarriageReturn && position + 1 < data.size() &&
      data[position + 1] == kLineFeed)
    return position + 2;
  return position + 1;
}

}  // namespace

std::optional<Field> FieldReader::Next() {
  while (position_ < data_.size() && data_[position_] == kBlank) ++position_;
  if (position_ == data_.size()) return std::nullopt;

  Field field;
  if (data_[position_] == kQuote) {
    const std::size_t start = position_ + 1;
    std::size_t close = data_.find(kQuote, start);
    if (close == std::string_view::npos) close = data_.size();
    field.text = data_.substr(start, close - start);
    position_ = close < data_.size() ? close + 1 : close;
    // Whatever stands between the closing quote and the comma or line end belongs to no field.
    while (position_ < data_.size() && data_[position_] != kComma && !IsLineEnd(data_[position_]))
      ++position_;
  } else {
    const std::size_t start = position_;
    while (position_ < data_.size() && data_[position_] != kComma && !IsLineEnd(data_[position_]))
      ++position_;
    field.text = data_.substr(start, position_ - start);
  }

  if (position_ < data_.size()) {
    if (data_[position_] == kComma) {
      field.ended_by_comma = true;
      ++position_;
    } else {
      position_ = PastLineEnd(data_, position_);
    }
  }
  return field;
}

std::optional<std::string> FieldReader::NextLine() {
  if (position_ >= data_.size()) return std::nullopt;
  const std::size_t start = position_;
  while (position_ < data_.size() && !IsLineEnd(data_[position_])) ++position_;
  std::string line(data_.substr(start, position_ - start));
  if (position_ < data_.size()) position_ = PastLineEnd(data_, position_);
  return line;
}

}  // namespace dotveil
