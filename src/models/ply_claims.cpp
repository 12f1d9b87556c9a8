// A PLY file's header read for its elements and properties, then its body walked (binary or text)
// to check that every element it claims and every list length in it fits the bytes that follow.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/byte_reading.h"
#include "models/claim_check.h"
#include "models/model_error.h"

namespace dotveil {

namespace {

using Bytes = std::span<const std::uint8_t>;

// kText is also what a header keeps when its format line names neither binary encoding.
enum class PlyEncoding { kText, kLittleEndian, kBigEndian };

// After ReadHeader, bytes is never 0, because an unknown type is refused there; WalkBinary divides
// by it.
struct PlyProperty {
  int bytes = 0;        // of a scalar, or of each item of a list
  int count_bytes = 0;  // of a list's length; 0 for a scalar
};

// The properties stay in header order, which is the order their values take in the body. The name
// only serves error messages.
struct PlyElement {
  std::string name;
  std::uint64_t count = 0;
  std::vector<PlyProperty> properties;
};

struct PlyHeader {
  PlyEncoding encoding = PlyEncoding::kText;
  std::vector<PlyElement> elements;
  // One past the newline of the end_header line, so at most the file's size, which keeps the
  // walks' first subtraction from wrapping.
  std::size_t body_start = 0;
};

// The bytes of a PLY scalar type by its name, 0 for an unknown one.
int TypeBytes(std::string_view type) {
  struct Known {
    std::string_view name;
    int bytes;
  };
  // Each width is listed under both its C-like name and its sized name. The match is exact, so
  // "Float" is unknown.
  static constexpr Known kTypes[] = {{"char", 1},  {"int8", 1},    {"uchar", 1},  {"uint8", 1},
                                     {"short", 2}, {"int16", 2},   {"ushort", 2}, {"uint16", 2},
                                     {"int", 4},   {"int32", 4},   {"uint", 4},   {"uint32", 4},
                                     {"float", 4}, {"float32", 4}, {"double", 8}, {"float64", 8}};
  for (const Known& known : kTypes)
    if (known.name == type) return known.bytes;
  return 0;
}

// The words are views into the line and so into the file's bytes; nothing is copied, and they last
// only as long as those bytes.
std::vector<std::string_view> WordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsAsciiSpace(static_cast<std::uint8_t>(line[at]))) ++at;
    const std::size_t start = at;
    while (at < line.size() && !IsAsciiSpace(static_cast<std::uint8_t>(line[at]))) ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

// Digits only: a sign, a point or an exponent is refused, so "-1" and "3.0" both throw. "120"
// builds up as 1, 12, 120.
std::uint64_t CountWord(std::string_view word) {
  const auto refuse = [&] {
    throw ModelError("a PLY count, \"" + std::string(word.substr(0, 20)) +
                     "\", is not a whole number");
  };
  // Eighteen digits reach at most 999,999,999,999,999,999, which fits 64 bits, so the sum below
  // cannot overflow. The message quotes at most 20 characters of the word, however long it is.
  if (word.empty() || word.size() > 18) refuse();
  std::uint64_t value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') refuse();
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

int PropertyTypeBytes(std::string_view type) {
  const int bytes = TypeBytes(type);
  if (bytes == 0)
    throw ModelError("a PLY property has the unknown type \"" + std::string(type) + "\"");
  return bytes;
}

// nullopt when the bytes do not start as a PLY header (assimp then says what they are not).
std::optional<PlyHeader> ReadHeader(Bytes bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!text.starts_with("ply") && !text.starts_with("PLY")) return std::nullopt;
  PlyHeader header;
  std::size_t at = 0;
  // One line a turn. A line that fits none of the branches, such as the opening "ply" or a
  // comment, is passed over.
  for (;;) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
      throw ModelError("the PLY header does not end (no end_header)");
    const std::vector<std::string_view> words = WordsOf(text.substr(at, end - at));
    at = end + 1;
    if (words.empty()) continue;
    if (words[0] == "end_header") break;
    if (words[0] == "format" && words.size() >= 2) {
      if (words[1] == "binary_little_endian") header.encoding = PlyEncoding::kLittleEndian;
      if (words[1] == "binary_big_endian") header.encoding = PlyEncoding::kBigEndian;
    } else if (words[0] == "element" && words.size() >= 3) {
      // The name is copied out of the file. Property lines that follow belong to this element
      // until the next element line, which is why they go to elements.back().
      header.elements.push_back({std::string(words[1]), CountWord(words[2]), {}});
    } else if (words[0] == "property" && !header.elements.empty()) {
      PlyProperty property;
      // "property list uchar int vertex_indices" has five words and gives count_bytes 1 and bytes
      // 4; "property float x" has three and gives bytes 4 alone. A list line with fewer than five
      // words fails both tests and is refused.
      if (words.size() >= 5 && words[1] == "list") {
        property.count_bytes = PropertyTypeBytes(words[2]);
        property.bytes = PropertyTypeBytes(words[3]);
      } else if (words.size() >= 3 && words[1] != "list") {
        property.bytes = PropertyTypeBytes(words[1]);
      } else {
        throw ModelError("a PLY property line names no type and name");
      }
      header.elements.back().properties.push_back(property);
    }
  }
  header.body_start = at;
  return header;
}

[[noreturn]] void ClaimsTooMuch(const PlyElement& element, std::uint64_t file_bytes) {
  throw ModelError("the header claims " + Decimal(element.count) + " " + element.name +
                   " elements, more than the file's " + Decimal(file_bytes) + " bytes can hold");
}

// The least bytes an element can take: its scalars and list lengths in binary; in text, a digit
// and a separator for each (and a line end for one of none).
std::uint64_t LeastBytes(const PlyElement& element, PlyEncoding encoding) {
  // Three float properties make 12 in binary and 6 in text. A list counts only its length field,
  // since it may be empty: a uchar-counted list makes 1 in binary.
  std::uint64_t least = 0;
  for (const PlyProperty& property : element.properties)
    least += encoding == PlyEncoding::kText ? 2
             : property.count_bytes         ? static_cast<std::uint64_t>(property.count_bytes)
                                            : static_cast<std::uint64_t>(property.bytes);
  // Never 0, as both walks divide by it. It also bounds the count of an element without properties
  // by the bytes left.
  return least == 0 ? 1 : least;
}

// Throughout, at stays within the file: each step forward is checked against the bytes left before
// it is taken, so the subtractions from bytes.size() cannot wrap.
void WalkBinary(const PlyHeader& header, Bytes bytes) {
  const bool big_endian = header.encoding == PlyEncoding::kBigEndian;
  std::uint64_t at = header.body_start;
  for (const PlyElement& element : header.elements) {
    // Dividing the bytes left, rather than multiplying the count, avoids overflow on a huge claim.
    // With 100 bytes left and 12 a vertex, 8 vertices pass and 9 are refused. This also bounds the
    // loop below before it starts.
    if (element.count > (bytes.size() - at) / LeastBytes(element, header.encoding))
      ClaimsTooMuch(element, bytes.size());
    for (std::uint64_t i = 0; i < element.count; ++i)
      for (const PlyProperty& property : element.properties) {
        // A scalar is treated as a list of one item without a length field, so both share the
        // check and the step below.
        std::uint64_t length = 1;
        if (property.count_bytes) {
          if (at + property.count_bytes > bytes.size()) ClaimsTooMuch(element, bytes.size());
          length =
              ReadUnsigned(bytes, static_cast<std::size_t>(at), property.count_bytes, big_endian);
          at += property.count_bytes;
        }
        if (length > (bytes.size() - at) / property.bytes)
          throw ModelError("a PLY list claims " + Decimal(length) +
                           " items, more than the rest of the file holds");
        // Cannot overflow, as the check above holds the product to the bytes left. A uchar-counted
        // list of 3 ints moves at by 1, then by 12.
        at += length * property.bytes;
      }
  }
}

void WalkText(const PlyHeader& header, Bytes bytes) {
  std::size_t at = header.body_start;
  // Moves at past the next word and returns it, or nullopt once only spaces remain. Line ends
  // count as spaces, so an element may be spread over several lines.
  const auto next_word = [&]() -> std::optional<std::string_view> {
    while (at < bytes.size() && IsAsciiSpace(bytes[at])) ++at;
    if (at >= bytes.size()) return std::nullopt;
    const std::size_t start = at;
    while (at < bytes.size() && !IsAsciiSpace(bytes[at])) ++at;
    return std::string_view(reinterpret_cast<const char*>(bytes.data()) + start, at - start);
  };
  for (const PlyElement& element : header.elements) {
    // The 1 added stands for the separator the file's last word may lack: "1 2" is 3 bytes and
    // holds (3 + 1) / 2 = 2 words.
    if (element.count > (bytes.size() - at + 1) / LeastBytes(element, header.encoding))
      ClaimsTooMuch(element, bytes.size());
    for (std::uint64_t i = 0; i < element.count; ++i)
      for (const PlyProperty& property : element.properties) {
        const std::optional<std::string_view> first = next_word();
        if (!first) ClaimsTooMuch(element, bytes.size());
        // A scalar needs only to be present; its text is not parsed here.
        if (!property.count_bytes) continue;
        const std::uint64_t length = CountWord(*first);
        // Each item takes a digit and a separator at least.
        if (length > (bytes.size() - at + 1) / 2)
          throw ModelError("a PLY list claims " + Decimal(length) +
                           " items, more than the rest of the file holds");
        // The bound above assumes the shortest items. Longer ones can still run out, so each is
        // stepped over in turn, which also leaves at on the next property.
        for (std::uint64_t item = 0; item < length; ++item)
          if (!next_word()) ClaimsTooMuch(element, bytes.size());
      }
  }
}

}  // namespace

// Returns quietly when the claims hold and throws ModelError when one does not. Bytes after the
// last element are not looked at.
void CheckPlyClaims(Bytes bytes) {
  const std::optional<PlyHeader> header = ReadHeader(bytes);
  if (!header) return;
  if (header->encoding == PlyEncoding::kText)
    WalkText(*header, bytes);
  else
    WalkBinary(*header, bytes);
}

}  // namespace dotveil
