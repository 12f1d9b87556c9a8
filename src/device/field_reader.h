// The program's rules for splitting text into fields, shared by text files and typed lines:
// blanks before a field are skipped; a field that starts with a double quote runs to the next
// double quote (then blanks are skipped up to and including a comma, or up to the line end);
// otherwise it runs up to a comma or line end, keeping inner and trailing blanks. A line end is a
// CR (an LF right after it belongs to it) or a lone LF. An empty line gives an empty field.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dotveil {

struct Field {
  std::string text;
  bool ended_by_comma = false;  // another field follows on the same line
};

class FieldReader {
 public:
  explicit FieldReader(std::string_view data) : data_(data) {}
  // nullopt when the data ends before the field's first character.
  std::optional<Field> Next();
  // The rest of the current line, up to its line end (consumed); nullopt at the end.
  std::optional<std::string> NextLine();
  std::size_t position() const { return position_; }

 private:
  std::string_view data_;
  std::size_t position_ = 0;
};

}  // namespace dotveil
